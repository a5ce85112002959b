/* A library with the database module's file name but without its entry point. */
int QuernaWithoutEntryPoint(void)
{
    return 0;
}
