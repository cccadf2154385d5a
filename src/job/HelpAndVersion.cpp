#include "job/HelpAndVersion.h"

#include "job/ProgramVersion.h"

namespace zarvo {

std::string VersionText()
{
    return std::string("zarvo32 ") + kVersionNumber +
           "\n"
           "Copyright (C) 2026-2027 the Zarvo32 developers\n"
           "License GPL-3.0-or-later: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

std::string UsageText(const std::filesystem::path& writableDir)
{
    return "Usage: zarvo32 [OPTION]... [SCRIPT | !SCRIPT | $SCRIPT]\n"
           "Packages a folder, a drive or a CD image into disk-sized archive volumes,\n"
           "each wrapped in a zip with a file_id.diz, an nfo and extras.\n"
           "\n"
           "  zarvo32              open the window\n"
           "  zarvo32 SCRIPT       load the job SCRIPT (a .rip file) into the window;\n"
           "                       nothing runs\n"
           "  zarvo32 '!SCRIPT'    check the job and run it without questions, then exit\n"
           "  zarvo32 '$SCRIPT'    the same, with the date (mmdyy) in every zip name\n"
           "\n"
           "Options, in any order before the script:\n"
           "  --run SCRIPT         as '!SCRIPT': run the job without questions, then exit\n"
           "  --run-dated SCRIPT   as '$SCRIPT': the same, with the date in every zip name\n"
           "  --archiver=rar|ace   the archiver for this start: ace (from the program's\n"
           "                       folder) or rar, the default; a script holds no\n"
           "                       archiver choice. In the window it selects the option.\n"
           "  --check              print the zips a run of the script would make, one a\n"
           "                       line, the totals and any free-space warning; with\n"
           "                       --run-dated or '$SCRIPT' the dated names. Nothing runs\n"
           "                       and nothing is written; status 0 when a run would\n"
           "                       start, else 1 and the reason\n"
           "  --help, -h           print this text and exit\n"
           "  --version            print the version and the licence and exit\n"
           "  --                   end of the options: what follows is the script\n"
           "\n"
           "Examples:\n"
           "  zarvo32 --run /path/job.rip\n"
           "  zarvo32 --archiver=ace --run-dated /path/job.rip\n"
           "  zarvo32 --check --archiver=ace /path/job.rip\n"
           "\n"
           "The options are read in order: --help or --version answers at once. Each\n"
           "is given once; --run and --run-dated take the script as one argument.\n"
           "An argument that begins with - and is no option is refused: give a script\n"
           "of such a name as ./-name or after --. The arguments from the script on are\n"
           "joined with single spaces, so a path given as several words still works.\n"
           "Of the script, only the first character is looked at (! or $); the rest is\n"
           "the path, used as given. Quote '!SCRIPT' and '$SCRIPT': the shell expands\n"
           "$, and an interactive bash expands !. The window needs a display; the\n"
           "unattended runs and --check need none.\n"
           "\n"
           "Exit status:\n"
           "  0  a completed run or a normal close\n"
           "  1  the script cannot be read, the job is incomplete, the set would have\n"
           "     more than 999 volumes, the zip folder cannot be written, the zip\n"
           "     comment is missing, too large or holds PK 05 06, the diz, nfo or extra\n"
           "     has gone, the archiver is not found, an option is unknown, given twice\n"
           "     or without its value, standard output cannot be written, the window\n"
           "     has no display, or the program lies in a root folder\n"
           "  2  the run failed or was aborted\n"
           "  3  another copy of the same program folder is open\n"
           "An unattended run that does not complete prints the reason as one line on\n"
           "standard error. Every line on standard error begins with \"zarvo32: \".\n"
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
           "  unless it has the sticky bit.\n"
           "\n"
           "Zarvo32 is free software under the GNU General Public License, version 3 or\n"
           "later (GPL-3.0-or-later), and comes with NO WARRANTY. See man zarvo32.\n";
}

} // namespace zarvo
