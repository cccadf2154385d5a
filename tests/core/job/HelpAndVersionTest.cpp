/*
 * Checks the texts printed for the version and the usage. The version text is compared whole, the
 * usage text only by the pieces a user relies on, so its other wording can change freely.
 */
#include <gtest/gtest.h>

#include "job/HelpAndVersion.h"

using namespace zarvo;

TEST(HelpAndVersion, VersionTextNamesTheProgramItsVersionAndTheLicence)
{
    EXPECT_EQ(VersionText(),
              "zarvo32 3.15\n"
              "Copyright (C) 2026-2027 the Zarvo32 developers\n"
              "License GPL-3.0-or-later: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>\n"
              "This is free software: you are free to change and redistribute it.\n"
              "There is NO WARRANTY, to the extent permitted by law.\n");
}

TEST(HelpAndVersion, UsageNamesTheFormsTheOptionsTheStatusesTheWritableFolderAndTheLicence)
{
    // The folder is passed in, and the usage must show it on a line of its own.
    const std::string usage = UsageText("/home/me/.local/share/zarvo32");
    // A leading line break and two blanks pin an option or status to the start of its line; the
    // blank after a name makes sure it ends there, so "--run " can't be satisfied by
    // "--run-dated".
    for (const char* piece : {"zarvo32 SCRIPT ",
                              "zarvo32 '!SCRIPT' ",
                              "zarvo32 '$SCRIPT' ",
                              "\n  --run SCRIPT ",
                              "\n  --run-dated SCRIPT ",
                              "\n  --archiver=rar|ace ",
                              "\n  --check ",
                              "\n  --finish FOLDER ",
                              "or:  zarvo32 --finish FOLDER\n",
                              "\n  --help, -h ",
                              "\n  --version ",
                              "\n  --  ",
                              "./-name",
                              "\n  0  a completed run",
                              "\n  1  the script cannot be read",
                              "\n  2  the run failed or was aborted",
                              "\n  3  another copy",
                              "Zarvo32.ini",
                              "\n  /home/me/.local/share/zarvo32\n",
                              "(GPL-3.0-or-later)"})
        EXPECT_NE(usage.find(piece), std::string::npos) << piece;
    // The closing line break puts the shell's next prompt on a line of its own.
    EXPECT_EQ(usage.back(), '\n');
}
