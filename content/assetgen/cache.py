"""Incremental builds: an output is made again only when what it is made from changed.

Each output has a key, a digest of its recipe: the bytes of its source files, the recipe's
parameters and the generator code that makes it. The keys of the last successful run are
kept in a manifest in the build tree (never in the assets folder, which ships). Digests
rather than file times, so a fresh checkout, a touched file or a changed generator all do
the right thing."""

import hashlib
import json
import os
import threading


def file_digest(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        h.update(f.read())
    return h.hexdigest()


def recipe_key(*parts):
    """Digest of the recipe parts: file paths (hashed by content) or plain values."""
    h = hashlib.sha256()
    for part in parts:
        if isinstance(part, str) and os.path.isfile(part):
            h.update(b"file:" + file_digest(part).encode())
        else:
            h.update(b"value:" + json.dumps(part, sort_keys=True, default=str).encode())
        h.update(b"\0")
    return h.hexdigest()


class Manifest:
    def __init__(self, path):
        self.path = path
        self.lock = threading.Lock()
        try:
            with open(path, encoding="utf-8") as f:
                self.keys = json.load(f)
        except (OSError, ValueError):
            self.keys = {}

    def is_current(self, outputs, key):
        return all(os.path.exists(o) and self.keys.get(o) == key for o in outputs)

    def record(self, outputs, key):
        with self.lock:
            for o in outputs:
                self.keys[o] = key

    def forget(self, outputs):
        with self.lock:
            for o in outputs:
                self.keys.pop(o, None)

    def save(self):
        os.makedirs(os.path.dirname(self.path), exist_ok=True)
        tmp = self.path + ".tmp"
        with open(tmp, "w", encoding="utf-8") as f:
            json.dump(self.keys, f, indent=0, sort_keys=True)
        os.replace(tmp, self.path)
