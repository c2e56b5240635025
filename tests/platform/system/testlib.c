/* A library with one entry point, standing in for an archive library in the loading tests. */
int svrail_test_answer(void) { return 42; }
