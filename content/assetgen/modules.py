"""A Python file of the content tree loaded as a module of its own (an activity's recipes, a
room's drawing), without making its folder a package."""

import importlib.util


def load_file(name, path):
    """The module `name` made by running the file at `path`."""
    found = importlib.util.spec_from_file_location(name, path)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module
