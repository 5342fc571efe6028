// The options every sanitized program of ours starts with (the runner, the window, the tests,
// the fuzz targets); ASAN_OPTIONS is read after them and wins where it names the same option.
//
// intercept_tls_get_addr=0 keeps the leak checker's tracer alive. This toolchain's checker
// (GCC 12's libasan) records each thread's dynamic TLS block (Mesa's and LLVM's, once GL is
// up) when __tls_get_addr first hands it out. When the block happens to start 16 bytes past a
// page, which is one small block in 128 and depends on the order threads took memory in, it
// takes the 16 bytes before it for the header glibc wrote there before 2.19 and scans from
// the address it reads. Those bytes are the allocator's own header now, so the tracer scans
// from a small number and dies ("Tracer caught signal 11: addr=0x13c8"): a run now and then,
// more often under load. Without the interception nothing goes unscanned: glibc's blocks are
// ordinary heap blocks, reached from each thread's descriptor through its vector of blocks.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
