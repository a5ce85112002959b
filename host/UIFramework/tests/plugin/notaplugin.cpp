// A shared library that is not a Qt plug-in: the host must pass over it without a word.
extern "C" int kesl_not_a_plugin() { return 42; }
