// A program that holds every object of one library (linked whole), so that
// its build fails when the library needs something it does not link itself.
int main()
{
    return 0;
}
