"""The wardrobe's sounds: the princess's opening request, her thirteen prompts and nine
compliments, spoken by festival in the voice of the title; and the chime of the invitation
to finish.

The file names are the game's own, spelling and spaces included (a space before ".mp3" is
part of the name); the words she says are written out properly beside them."""

import os

from assetgen import cache, sounds, tools

# file -> what she says
LINES = {
    "I NEED TO DRESS UP NOW.mp3": "I need to dress up now!",
    # prompts, by category
    "LET ME TRY A DOFFERENT HAIR STYLE .mp3": "Let me try a different hair style.",
    "WISH TO DO A NICE HAIR STYLE .mp3": "I wish to do a nice hair style!",
    "CHOOSE SOME NICE NECKLESS FOR ME .mp3": "Choose some nice necklace for me.",
    "I WISH TO WEAR SOMETHING DIFFERENT TODAY .mp3": "I wish to wear something different today.",
    "I SHOULDN'T BE LATE FOR THE PARTY.mp3": "I shouldn't be late for the party!",
    "HELP ME CHOOSE A DRESS FOR THE PARTY .mp3": "Help me choose a dress for the party.",
    "HELP ME CHOOSE A DRESS .mp3": "Help me choose a dress.",
    "LET ME TRY A SPARKLING NECKLESS.mp3": "Let me try a sparkling necklace!",
    "PICK A BEAUTIFUL DFRESS FOR ME .mp3": "Pick a beautiful dress for me.",
    "WOW GREAT FOOT WEAR .mp3": "Wow, great footwear!",
    "PICK A NICE PAIR OF FOOT WARE .mp3": "Pick a nice pair of footwear.",
    "CHOOSE THE MATCHING FOOR WEAR .mp3": "Choose the matching footwear.",
    "I LOVE THE CHOICE OF THE FOOT WEAR THANK YOU SO MUCH .mp3":
        "I love the choice of the footwear! Thank you so much!",
    # compliments
    "GOOD 1 .mp3": "Good one!",
    "FANTASTIC .mp3": "Fantastic!",
    "GREAT CHOICE .mp3": "Great choice!",
    "GREAT JOB .mp3": "Great job!",
    "I JUST LOVED IT .mp3": "I just loved it!",
    "THAT'S BEAUTIFUL .mp3": "That's beautiful!",
    "IT'S BEAUTIFUL .mp3": "It's beautiful!",
    "THIS LOOKS EXCELLENT .mp3": "This looks excellent!",
    "WOW THIS 1 LOOKS BEAUTIFUL .mp3": "Wow, this one looks beautiful!",
}

CHIME = "particle.mp3"


def chime():
    """A bright rising arpeggio with a shimmer on top: the look is complete."""
    out = [0.0] * int(1.6 * sounds.RATE)
    for k, name in enumerate(["G5", "C6", "E6", "G6", "C7", "E7"]):
        note = sounds.synth_note("bell", sounds.note_frequency(name), 0.3)
        start = int((0.02 + 0.08 * k) * sounds.RATE)
        for i, s in enumerate(note[: len(out) - start]):
            out[start + i] += (0.45 - 0.03 * k) * s
    return out


def jobs(ctx):
    work = os.path.join(ctx.work_dir, "dressup_sounds")
    os.makedirs(work, exist_ok=True)
    result = sounds.spoken_line_jobs(ctx, __file__, LINES, work)
    output = os.path.join(ctx.assets_dir, CHIME)
    key = cache.recipe_key(__file__, sounds.__file__, tools.__file__)
    result.append(ctx.job(CHIME, [output], key, lambda: sounds.make_effect(
        chime(), work, "chime", output,
        ["highpass", "300", "pad", "0", "0.3", "reverb", "50", "50", "80"])))
    return result
