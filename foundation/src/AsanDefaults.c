/* Linked into every program of the AddressSanitizer build (OSTREL_SANITIZE), so that the options
 * below hold however the program is started: by the test lane, by ctest, or by hand. ASAN_OPTIONS
 * still overrides each of them.
 *
 * intercept_tls_get_addr=0: the leak checker of Debian's GCC 12 guesses where a library's dynamic
 * thread-local block starts from the 16 bytes before it, so a block that malloc happens to place 16
 * bytes past a page boundary gives it a range of garbage, and the check dies scanning it ("Tracer
 * caught signal 11") in programs that load the OpenGL driver. The blocks are the dynamic linker's
 * own allocations, which the leak checker already counts as reachable roots. */
__attribute__((visibility("default"), used)) const char *__asan_default_options(void)
{
    return "intercept_tls_get_addr=0";
}
