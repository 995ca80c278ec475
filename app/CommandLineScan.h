#pragma once

namespace app {

// The command-line face: runs a scan as Start does, with no display and no widget, and returns
// the process's exit status (app/CommandLineExit.h). Also answers --help and --version.
// shippedFromProgram: where the installed program's own files lie, relative to it (as for the
// window). Makes the QCoreApplication itself; call it before any other exists.
int RunCommandLineScan(int argc, char** argv, const char* shippedFromProgram);

} // namespace app
