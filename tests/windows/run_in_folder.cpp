// run_in_folder.exe FOLDER PROGRAM [ARGS...]: runs PROGRAM in FOLDER with this process's standard
// handles and exits with its exit code. scripts/run-on-wine.sh starts every program through it:
// Wine takes a run's working folder from the Linux one, which lies on no drive once the host's
// root is no longer drive Z:. The program's command line is handed on exactly as it was quoted.
// A window program, as the programs it starts are: Wine opens no console window for it on a
// desktop, and its standard handles are the ones Wine was started with.
#include <windows.h>

namespace {

const wchar_t* SkipBlanks(const wchar_t* at) {
    while (*at == L' ' || *at == L'\t') ++at;
    return at;
}

// The end of the command line's first word (the program's own name, which has no escapes).
const wchar_t* SkipProgramName(const wchar_t* at) {
    if (*at == L'"') {
        ++at;
        while (*at && *at != L'"') ++at;
        return *at ? at + 1 : at;
    }
    while (*at && *at != L' ' && *at != L'\t') ++at;
    return at;
}

// The end of one argument quoted as Wine quotes it (quotes around a word with blanks; the folder
// holds no quotes and ends in no backslash).
const wchar_t* SkipArgument(const wchar_t* at) {
    bool quoted = false;
    for (; *at; ++at) {
        if (*at == L'"') quoted = !quoted;
        else if (!quoted && (*at == L' ' || *at == L'\t')) break;
    }
    return at;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) return 125;
    const wchar_t* rest = SkipBlanks(SkipArgument(SkipBlanks(SkipProgramName(GetCommandLineW()))));
    static wchar_t line[32768];
    lstrcpynW(line, rest, static_cast<int>(sizeof line / sizeof line[0]));

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, line, nullptr, nullptr, TRUE, 0, nullptr, argv[1], &startup, &process)) return 126;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    return static_cast<int>(code);
}
