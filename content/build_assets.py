#!/usr/bin/env python3
"""Builds the game's assets folder (and the engine's test fixtures) from the sources in
content/. Run by the build (target `assets`); can be run by hand:

    python3 content/build_assets.py --assets build/x/assets --fixtures build/x/fixtures \
        --cache build/x/content_cache

Same sources, same bytes: nothing written depends on the time, the machine or the order
in which the jobs ran. Outputs whose recipe did not change since the last run are kept."""

import argparse
import concurrent.futures
import glob
import os
import sys
import time

sys.dont_write_bytecode = True  # keep the source tree free of __pycache__

CONTENT_DIR = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, CONTENT_DIR)

from assetgen import cache, fixtures, pictures, plists, skeleton, sounds, tools  # noqa: E402
from assetgen import modules  # noqa: E402


class Job:
    def __init__(self, name, outputs, key, make):
        self.name = name
        self.outputs = outputs
        self.key = key
        self.make = make


class Context:
    """Where things are, shared by every recipe."""

    def __init__(self, assets_dir, fixtures_dir, work_dir, packer=None):
        self.content_dir = CONTENT_DIR
        self.assets_dir = assets_dir
        self.fixtures_dir = fixtures_dir
        self.work_dir = work_dir  # scratch space in the build tree
        self.packer = packer  # the atlas packer program; None: every picture stays a file

    @staticmethod
    def job(name, outputs, key, make):
        return Job(name, outputs, key, make)


def activity_recipes():
    """Each activity's own recipes (its sounds, particle files, anything not a picture of its
    table or a plist): content/ACTIVITY/recipes.py with a jobs(ctx) function."""
    return [modules.load_file(f"assetgen_{os.path.basename(os.path.dirname(path))}_recipes", path)
            for path in sorted(glob.glob(os.path.join(CONTENT_DIR, "*", "recipes.py")))]


def collect_jobs(ctx):
    jobs = []
    for module in (pictures, skeleton, plists, sounds, fixtures, *activity_recipes()):
        jobs.extend(module.jobs(ctx))
    seen = {}
    for job in jobs:
        for output in job.outputs:
            if output in seen:
                raise ValueError(f"content: {output} is made by both {seen[output]} and {job.name}")
            seen[output] = job.name
    return jobs


def remove_stale(manifest, jobs):
    """Delete outputs an earlier run made that no recipe makes any more (a renamed picture)."""
    wanted = {o for job in jobs for o in job.outputs}
    stale = [o for o in manifest.keys if o not in wanted]
    for output in stale:
        if os.path.exists(output):
            os.remove(output)
            tools.log(f"content: removed {output} (no longer made)")
    manifest.forget(stale)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", required=True, help="the assets folder to fill")
    parser.add_argument("--fixtures", required=True, help="the engine's test fixtures folder")
    parser.add_argument("--cache", required=True, help="scratch and manifest folder")
    parser.add_argument("--stamp", help="file touched after a successful run")
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--packer", help="the atlas packer (the build's velmora_atlas_pack); "
                                         "without it every picture stays a file of its own")
    parser.add_argument("--force", action="store_true", help="remake every output")
    args = parser.parse_args()

    started = time.monotonic()
    try:
        tools.check_installed()
    except tools.ToolError as error:
        print(error, file=sys.stderr)
        return 1

    for folder in (args.assets, args.fixtures, args.cache):
        os.makedirs(folder, exist_ok=True)
    ctx = Context(os.path.abspath(args.assets), os.path.abspath(args.fixtures),
                  os.path.abspath(args.cache), args.packer and os.path.abspath(args.packer))
    manifest = cache.Manifest(os.path.join(ctx.work_dir, "manifest.json"))
    try:
        jobs = collect_jobs(ctx)
    except (OSError, ValueError) as error:
        print(f"content: error: {error}", file=sys.stderr)
        return 1
    remove_stale(manifest, jobs)
    installed = tools.versions()
    for job in jobs:
        job.key = cache.recipe_key(job.key, installed)

    todo = [j for j in jobs if args.force or not manifest.is_current(j.outputs, j.key)]
    failures = []

    def run(job):
        manifest.forget(job.outputs)
        job.make()
        manifest.record(job.outputs, job.key)
        return job

    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        futures = {pool.submit(run, job): job for job in todo}
        for future in concurrent.futures.as_completed(futures):
            job = futures[future]
            try:
                future.result()
                tools.log(f"content: made {job.name}")
            except Exception as error:  # report every failing recipe, not only the first
                failures.append(job.name)
                print(f"content: error: {job.name}: {error}", file=sys.stderr)
    manifest.save()

    elapsed = time.monotonic() - started
    if failures:
        print(f"content: {len(failures)} of {len(jobs)} assets failed: {', '.join(failures)}",
              file=sys.stderr)
        return 1
    tools.log(f"content: {len(jobs)} assets, {len(todo)} made, {len(jobs) - len(todo)} "
              f"up to date ({elapsed:.1f} s)")
    if args.stamp:
        with open(args.stamp, "w", encoding="utf-8") as f:
            f.write("assets built\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
