#!/usr/bin/env python3
"""check-translations.py [--lupdate LUPDATE] [--shared <en_US.ts> <zh_CN.ts>] [--program <.ts>]... [--unique <id>]... <en_US.ts> <zh_CN.ts> <source folder>...

Checks one program's id-based translation files against its sources (the program's own folder and
the shared folders whose texts it shows, e.g. controls/ and foundation/), or the shared files
(thermal/translations) against controls/ and thermal/. Exit code 0 when every check holds, 1 with
one line per fault on stderr, 2 on a usage error.

--shared names the shared files the program loads beside its own: their texts count for checks 1
and 4, and check 5 applies. --program names a program's file when the shared files are checked:
check 6 applies.

1. Every id the sources name - qsTrId("..."), qtTrId("..."), or marked for a table built at run
   time with QT_TRID_NOOP("...") - has a non-empty, finished text in both files.
2. No English text of an id that is not a plain word equals its id. An id is not a plain word when
   it holds "_" or a small letter directly before a capital ("SaveInputPrompt", "Stats_Max");
   for a plain word ("Cancel", "FFC") the text may be the id itself.
3. Every Chinese text holds CJK characters, unless it equals the English text (a name kept as it
   stands: "FFC", an address, a language's own name).
4. lupdate (--lupdate, default /usr/lib/qt6/bin/lupdate) run over the source folders into a
   temporary file finds no id that the files lack.

5. No id of the shared files is also in the program's files: the texts of controls/ and thermal/
   live in the shared files only, so both programs show them alike.
6. No id the shared sources name is in a program's file (--program), where the two programs could
   give it two texts.
7. No id is in two programs' files of one language (--program, the language read from the file's
   name: "_en_US.ts", "_zh_CN.ts") with two different texts: a word both programs show reads the
   same in both.
8. An id given with --unique reads, in each language, like no other id of the files checked (the
   two files, the shared and the programs' files): a place the user opens by its name (the
   program's settings) is not named like another place or like an action.

Sources are the .qml, .js, .cpp and .h files below the source folders.
"""
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

SOURCE_EXT = (".qml", ".js", ".cpp", ".h")
ID_CALL = re.compile(r"""\b(?:qsTrId|qtTrId|QT_TRID_NOOP|QT_TRID_N_NOOP)\(\s*(["'])((?:(?!\1)[^\\]|\\.)+)\1""")
CJK = re.compile(r"[\u3400-\u4dbf\u4e00-\u9fff\uf900-\ufaff]")


def not_plain(ident):
    return "_" in ident or re.search(r"[a-z][A-Z]", ident) is not None


def read_ts(path):
    """id -> (text, finished) of a .ts file."""
    texts = {}
    for m in ET.parse(path).getroot().iter("message"):
        ident = m.get("id")
        if not ident:
            continue
        tr = m.find("translation")
        text = "" if tr is None or tr.text is None else tr.text
        finished = tr is not None and tr.get("type") not in ("unfinished", "vanished", "obsolete")
        texts[ident] = (text, finished)
    return texts


def source_ids(folders):
    ids = {}
    for folder in folders:
        for base, dirs, files in os.walk(folder):
            dirs[:] = [d for d in dirs if not d.startswith(".")]
            for name in files:
                if not name.endswith(SOURCE_EXT):
                    continue
                path = os.path.join(base, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    for _, ident in ID_CALL.findall(f.read()):
                        ids.setdefault(ident, path)
    return ids


def lupdate_ids(lupdate, folders):
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "found.ts")
        cmd = [lupdate, "-silent", "-locations", "none", "-extensions", "qml,js,cpp,h"]
        cmd += [os.path.abspath(f) for f in folders] + ["-ts", out]
        run = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if run.returncode != 0 or not os.path.exists(out):
            raise RuntimeError("lupdate failed (%d): %s" % (run.returncode, run.stdout.strip()))
        return set(read_ts(out))


def twin_faults(programs):
    """Check 7 over (path, texts) of the programs' files."""
    faults = []
    by_lang = {}
    for path, texts in programs:
        m = re.search(r"_([a-z]{2}_[A-Z]{2})\.ts$", path)
        by_lang.setdefault(m.group(1) if m else path, []).append((path, texts))
    for lang, files in sorted(by_lang.items()):
        for i, (path_a, a) in enumerate(files):
            for path_b, b in files[i + 1:]:
                for ident in sorted(set(a) & set(b)):
                    if a[ident][0] != b[ident][0]:
                        faults.append("%s: id %r reads %r in %s and %r in %s: one wording, best once in the shared files"
                                      % (lang, ident, a[ident][0], path_a, b[ident][0], path_b))
    return faults


def unique_faults(unique, files):
    """Check 8 over the ids `unique` and (path, texts) of every file checked."""
    faults = []
    by_lang = {}
    for path, texts in files:
        m = re.search(r"_([a-z]{2}_[A-Z]{2})\.ts$", path)
        by_lang.setdefault(m.group(1) if m else path, []).append((path, texts))
    for ident in unique:
        for lang, group in sorted(by_lang.items()):
            names = {texts[ident][0] for _, texts in group if ident in texts and texts[ident][0].strip()}
            for path, texts in group:
                for other, (text, _) in sorted(texts.items()):
                    if other != ident and text in names:
                        faults.append("%s: id %r reads %r like %r in %s: a place is named like no other"
                                      % (lang, other, text, ident, path))
    return faults


def main(argv):
    args = argv[1:]
    lupdate = "/usr/lib/qt6/bin/lupdate"
    shared_paths = []
    program_paths = []
    unique = []
    while args and args[0] in ("--lupdate", "--shared", "--program", "--unique"):
        if args[0] == "--lupdate" and len(args) >= 2:
            lupdate = args[1]
            args = args[2:]
        elif args[0] == "--unique" and len(args) >= 2:
            unique.append(args[1])
            args = args[2:]
        elif args[0] == "--program" and len(args) >= 2:
            program_paths.append(args[1])
            args = args[2:]
        elif args[0] == "--shared" and len(args) >= 3:
            shared_paths = args[1:3]
            args = args[3:]
        else:
            break
    if len(args) < 3:
        print(__doc__.strip().splitlines()[0], file=sys.stderr)
        return 2
    en_path, zh_path, folders = args[0], args[1], args[2:]
    for p in [en_path, zh_path] + shared_paths + program_paths + folders:
        if not os.path.exists(p):
            print("check-translations: %s does not exist" % p, file=sys.stderr)
            return 2
    en, zh = read_ts(en_path), read_ts(zh_path)
    faults = []
    if shared_paths:
        shared_en, shared_zh = read_ts(shared_paths[0]), read_ts(shared_paths[1])
        for lang, own, shared, path in (("en_US", en, shared_en, shared_paths[0]),
                                        ("zh_CN", zh, shared_zh, shared_paths[1])):
            for ident in sorted(set(own) & set(shared)):
                if own[ident][0] != shared[ident][0]:
                    faults.append("%s: id %r has two texts, %r here and %r in %s: it belongs in the shared file only"
                                  % (lang, ident, own[ident][0], shared[ident][0], path))
                else:
                    faults.append("%s: id %r is also in %s: it belongs in the shared file only" % (lang, ident, path))
    else:
        shared_en, shared_zh = {}, {}
    named = source_ids(folders)
    for ident in sorted(named):
        for lang, texts in (("en_US", {**shared_en, **en}), ("zh_CN", {**shared_zh, **zh})):
            text, finished = texts.get(ident, ("", False))
            if not text.strip() or not finished:
                faults.append("%s: no finished %s text for id %r (named in %s)" % (lang, lang, ident, named[ident]))
    programs = [(p, read_ts(p)) for p in program_paths]
    for ident in sorted(named):
        copies = [(p, texts[ident][0]) for p, texts in programs if ident in texts]
        if copies:
            faults.append("id %r (named in %s) is in %s: it belongs in the shared files only"
                          % (ident, named[ident], ", ".join("%s as %r" % c for c in copies)))
    faults += twin_faults(programs)
    checked = [(en_path, en), (zh_path, zh)] + list(zip(shared_paths, (shared_en, shared_zh))) + programs
    faults += unique_faults(unique, checked)
    for ident, (text, _) in sorted(en.items()):
        if not_plain(ident) and text == ident:
            faults.append("en_US: the English text of %r is the id itself" % ident)
    for ident, (text, _) in sorted(zh.items()):
        if text and not CJK.search(text) and text != en.get(ident, ("",))[0]:
            faults.append("zh_CN: the text of %r holds no Chinese: %r" % (ident, text))
    try:
        found = lupdate_ids(lupdate, folders)
    except (OSError, RuntimeError) as e:
        faults.append("lupdate: %s" % e)
        found = set()
    for ident in sorted(found):
        for lang, texts in (("en_US", en), ("zh_CN", zh)):
            if ident not in texts and ident not in (shared_en if lang == "en_US" else shared_zh):
                faults.append("%s: lupdate finds id %r that the file lacks" % (lang, ident))
    for f in faults:
        print(f, file=sys.stderr)
    print("check-translations: %d ids named in the sources, %d found by lupdate, %d en_US and %d zh_CN texts, %d faults"
          % (len(named), len(found), len(en), len(zh), len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
