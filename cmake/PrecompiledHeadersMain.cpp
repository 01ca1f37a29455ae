// Compiles the shared precompiled headers of the tests (korvel_test_pch), which must be
// built as an executable, like the tests that reuse them.
int main()
{
    return 0;
}
