#include "job/HelpAndVersion.h"

#include "job/ProgramVersion.h"

namespace zarvo {

InfoRequest InfoRequestOf(const std::vector<std::string>& arguments)
{
    if (arguments.empty())
        return InfoRequest::None;
    const std::string& first = arguments[0];
    if (first == "--help" || first == "-h")
        return InfoRequest::Help;
    if (first == "--version")
        return InfoRequest::Version;
    if (first.rfind("--", 0) == 0)
        return InfoRequest::UnknownOption;
    return InfoRequest::None;
}

std::string UnknownOptionText(const std::string& option)
{
    return "unknown option: " + option + " (see zarvo32 --help)";
}

std::string VersionText()
{
    return std::string("Zarvo32 ") + kProgramVersion;
}

std::string UsageText(const std::filesystem::path& writableDir)
{
    return "Usage: zarvo32 [--archiver=rar|ace] [--check] [SCRIPT | !SCRIPT | $SCRIPT]\n"
           "Packages a folder, a drive or a CD image into disk-sized archive volumes,\n"
           "each wrapped in a zip with a file_id.diz, an nfo and extras.\n"
           "\n"
           "  zarvo32              open the window\n"
           "  zarvo32 SCRIPT       load the job SCRIPT (a .rip file) into the window;\n"
           "                       nothing runs\n"
           "  zarvo32 '!SCRIPT'    check the job and run it without questions, then exit\n"
           "  zarvo32 '$SCRIPT'    the same, with the date (mmdyy) in every zip name\n"
           "  zarvo32 --archiver=ace '!SCRIPT'\n"
           "                       run the job with ace (from the program's folder) in\n"
           "                       place of rar, the default; a script holds no archiver\n"
           "                       choice. In the window it selects the Ace option.\n"
           "                       Only the first argument is taken as this option.\n"
           "  zarvo32 --check SCRIPT\n"
           "                       print the zips a run of SCRIPT would make, one a line,\n"
           "                       the totals and any free-space warning; '$SCRIPT' shows\n"
           "                       the dated names. Nothing runs and nothing is written;\n"
           "                       status 0 when a run would start, else 1 and the reason\n"
           "  zarvo32 --help, -h   print this text and exit\n"
           "  zarvo32 --version    print the version and exit\n"
           "\n"
           "Only the first argument can be an option; a first argument that begins with\n"
           "-- and is none of these is refused: give a script of such a name as ./--name.\n"
           "Of a script, only the first character is looked at; the rest is the path,\n"
           "used as given. The window needs a display; the ! and $ runs need none.\n"
           "\n"
           "Exit status:\n"
           "  0  a completed run or a normal close\n"
           "  1  the script cannot be read, the job is incomplete, the set would have\n"
           "     more than 999 volumes, the zip folder cannot be written, the zip\n"
           "     comment is missing, too large or holds PK 05 06, the diz, nfo or extra\n"
           "     has gone, the archiver is not found, --archiver has an unknown value,\n"
           "     an option is unknown, the window has no display, or the program lies\n"
           "     in a root folder\n"
           "  2  the run failed or was aborted\n"
           "  3  another copy of the same program folder is open\n"
           "An unattended run that does not complete prints the reason as one line on\n"
           "standard error.\n"
           "\n"
           "Files:\n"
           "  The settings file Zarvo32.ini, the work files (skip.txt, size.txt,\n"
           "  file_id.diz, ~zarvo.diz, the nfo copy, archiver.txt, archiver-errors.txt)\n"
           "  and the temp folder live in\n"
           "  " +
           writableDir.string() +
           "\n"
           "  (the program folder while it is not packaged and only you can write to\n"
           "  it, else your data folder). The work files are deleted when the window\n"
           "  closes. Each run writes its volumes to a new folder Zarvo001,\n"
           "  Zarvo002... on the chosen work drive, which no other user may write to\n"
           "  unless it has the sticky bit.\n";
}

} // namespace zarvo
