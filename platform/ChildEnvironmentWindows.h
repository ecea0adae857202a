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
// Empty when the started process can inherit the environment as it is.
std::wstring EnvironmentWithToolFolder(const std::string& toolFolder);

} // namespace Platform
