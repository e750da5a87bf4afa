#pragma once

// What a run of the program does, chosen once from its command line (CommandLine reads it).
enum class RunMode : unsigned char
{
    ChangePassword,
    Preview,
    Configure,
    ScreenSaver
};
