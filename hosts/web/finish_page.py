#!/usr/bin/env python3
"""The last step of the page's build, over build/web once everything else is there:

  - sw.js, the service worker, from sw.js.in: the list of the page's files and a version
    that is a digest of their bytes (a rebuilt page is a new version; the same bytes, the
    same version);
  - FILE.gz beside each file the server may send compressed (serve.py sends it to a browser
    that accepts gzip), written only when it is smaller;
  - sizes.json: each file's size as it is and as sent compressed, and the totals.

    finish_page.py --template sw.js.in --stamp STAMP FOLDER FILE...
"""
import argparse
import gzip
import hashlib
import json
import os

# Pictures are compressed already.
COMPRESSED_ALREADY = (".png", ".jpg", ".mp3")


def write_if_changed(path, data):
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except OSError:
        pass
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--template", required=True)
    parser.add_argument("--stamp", required=True)
    parser.add_argument("folder")
    parser.add_argument("files", nargs="+")
    options = parser.parse_args()

    digest = hashlib.sha256()
    sizes = {}
    for name in options.files:
        path = os.path.join(options.folder, name)
        with open(path, "rb") as f:
            data = f.read()
        digest.update(name.encode() + b"\0" + hashlib.sha256(data).digest())
        sent = len(data)
        packed_path = path + ".gz"
        if not name.endswith(COMPRESSED_ALREADY):
            # mtime 0: the same bytes every build.
            packed = gzip.compress(data, compresslevel=9, mtime=0)
            if len(packed) < len(data):
                write_if_changed(packed_path, packed)
                sent = len(packed)
            elif os.path.exists(packed_path):
                os.remove(packed_path)
        sizes[name] = {"bytes": len(data), "sent": sent}

    with open(options.template, encoding="utf-8") as f:
        worker = f.read()
    worker = worker.replace("@VERSION@", digest.hexdigest()[:16])
    worker = worker.replace("@FILES@", json.dumps(["index.html"] + [
        name for name in options.files if name != "index.html"]))
    write_if_changed(os.path.join(options.folder, "sw.js"), worker.encode("utf-8"))

    total = {"bytes": sum(s["bytes"] for s in sizes.values()),
             "sent": sum(s["sent"] for s in sizes.values())}
    report = json.dumps({"files": sizes, "total": total}, indent=1, sort_keys=True) + "\n"
    write_if_changed(os.path.join(options.folder, "sizes.json"), report.encode("utf-8"))
    print(f"page: {total['bytes'] / 1e6:.1f} MB, {total['sent'] / 1e6:.1f} MB sent compressed")
    with open(options.stamp, "w") as f:
        f.write(digest.hexdigest() + "\n")


if __name__ == "__main__":
    main()
