// A DLL for the Windows tests that stands for a toolchain's runtime: a
// program built against it starts only where the system's search finds it.

extern "C" __declspec(dllexport) const char* ZevraTestRuntimeName()
{
    return "zevra-test-runtime";
}
