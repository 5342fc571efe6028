"""The generator behind the game's assets: pictures from SVG, the princess rig, sounds,
property lists and the engine's test fixtures. Standard library only; the heavy lifting
is done by Debian command-line tools (see tools.py)."""
