#pragma once
// The environment of the processes Zevra starts on Windows (Windows sources
// only).

#include <string>

namespace Platform {

// This process's environment as a block for CreateProcessW
// (CREATE_UNICODE_ENVIRONMENT), with PATH beginning with toolFolder and
// without gcc's search variables (CompilerVariables.h). PATH stays as it is
// for no folder, a folder that does not exist, PATH already beginning with
// it, or a PATH that would grow beyond the longest value the system keeps.
// TMP and TEMP as WithReachableTemporaryFolder gives them. Empty when the
// started process can inherit the environment as it is.
std::wstring EnvironmentWithToolFolder(const std::string& toolFolder);

// "TMP=value" or "TEMP=value" (any case) with a value that MinGW's programs
// can use: they read the variable through the ANSI code page, so a folder
// whose name that code page lacks (a Cyrillic user folder on an English
// Windows) is given by its short 8.3 name when it has one that fits. Any
// other variable, or no such short name: the variable as it is.
std::wstring WithReachableTemporaryFolder(const std::wstring& variable);

} // namespace Platform
