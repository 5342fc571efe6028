#!/usr/bin/env python3
"""JNI_OnLoad of libvelmora_jni returns the JNI version code of 1.4 (0x00010004). The JVM
test proves a JVM accepts the library; this pins the exact code.

    check_onload_version.py LIBRARY"""

import ctypes
import sys

JNI_VERSION_1_4 = 0x00010004


def main():
    library = ctypes.CDLL(sys.argv[1])
    on_load = library.JNI_OnLoad
    on_load.restype = ctypes.c_int32
    on_load.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
    # Without a VM the library only records that there is none.
    version = on_load(None, None)
    if version != JNI_VERSION_1_4:
        print(f"FAIL: JNI_OnLoad returned {version:#010x}, not {JNI_VERSION_1_4:#010x}", file=sys.stderr)
        return 1
    print(f"JNI_OnLoad returns {version:#010x}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
