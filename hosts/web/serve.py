#!/usr/bin/env python3
"""Serves the built page (build/web) on 127.0.0.1 only, and prints its address.

    serve.py [--port N] [--quiet] FOLDER

A file with a compressed copy beside it (FILE.gz, written by the build) is sent compressed to
a browser that accepts gzip, with the original's type.

Port 0 takes any free port. The address line is the first line on standard output, so a
caller can read it; the server runs until it is stopped (Ctrl-C or SIGTERM).
"""
import argparse
import functools
import http.server
import os
import re
import signal
import sys


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".data": "application/octet-stream",
        ".js": "text/javascript",
        ".script": "text/plain; charset=utf-8",
        ".webmanifest": "application/manifest+json",
    }

    def send_head(self):
        path = self.translate_path(self.path)
        packed = path + ".gz"
        accepts = re.search(r"(^|[,\s])gzip(\s*;\s*q=(?!0(\.0*)?\s*(,|$))[\d.]+)?\s*(,|$)",
                            self.headers.get("Accept-Encoding", ""))
        if not (accepts and os.path.isfile(path) and os.path.isfile(packed)):
            return super().send_head()
        try:
            f = open(packed, "rb")
        except OSError:
            return super().send_head()
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        return f

    def end_headers(self):
        # A rebuilt page must never be mixed with a cached older half.
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, format, *args):
        if not self.server.quiet:
            super().log_message(format, *args)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder")
    parser.add_argument("--port", type=int, default=8765)
    parser.add_argument("--quiet", action="store_true")
    options = parser.parse_args()

    handler = functools.partial(PageHandler, directory=options.folder)
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", options.port), handler)
    except OSError as error:
        sys.exit(f"serve: cannot listen on 127.0.0.1:{options.port}: {error.strerror}")
    server.quiet = options.quiet
    server.daemon_threads = True
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except (KeyboardInterrupt, SystemExit):
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    main()
