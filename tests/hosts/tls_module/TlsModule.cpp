// A library with thread-local storage of its own, opened with dlopen as GL opens Mesa's
// driver: each thread's block of it is made by glibc with malloc on the thread's first access.
thread_local long velmoraTlsValues[2];

extern "C" __attribute__((visibility("default"))) void* velmoraTlsBlock() {
    return velmoraTlsValues;
}
