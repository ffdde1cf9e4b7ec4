/* Starts a program the way cmd.exe on Windows starts a windowed program typed at its prompt:
 * from a process that has a console, handing the program no standard handles, and waits for it.
 * (Wine's own cmd.exe hands its console handles even to windowed programs, so it cannot show
 * whether such a program finds the console by itself.)
 * Usage: start_from_console.exe PROGRAM [ARGUMENTS...]  -- exits with PROGRAM's exit status. */
#include <windows.h>

/* The command line after this program's own name, as typed (quotes kept). */
static wchar_t* rest_of_command_line(void) {
    wchar_t* line = GetCommandLineW();
    int quoted = 0;
    for (; *line && (quoted || (*line != L' ' && *line != L'\t')); ++line)
        if (*line == L'"') quoted = !quoted;
    while (*line == L' ' || *line == L'\t') ++line;
    return line;
}

int main(void) {
    STARTUPINFOW startup = {0};
    PROCESS_INFORMATION process = {0};
    DWORD status = 1;
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES; /* all three left NULL: no standard handles */
    if (!CreateProcessW(NULL, rest_of_command_line(), NULL, NULL, FALSE, 0, NULL, NULL, &startup,
                        &process))
        return 127;
    WaitForSingleObject(process.hProcess, INFINITE);
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return (int)status;
}
