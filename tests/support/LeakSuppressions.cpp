// fontconfig keeps its parsed font patterns for the life of the process and frees them only through
// FcFini, which pango never calls; LeakSanitizer would report them at exit of every test that lays out text.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
