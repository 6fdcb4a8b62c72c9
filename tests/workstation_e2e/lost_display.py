#!/usr/bin/env python3
"""LostDisplay: Calorvue loses its X server in the middle of a recording.

The program is started against the simulator, switched to the r1c2 layout (where the live module's
record button is); in the recorder settings the prefix "lost" and the file counter are switched on;
then it is set recording; once the stream file holds frames the scenario's Xvfb is ended. Calorvue
must then end by itself within a deadline with a plain non-zero status (not a signal), say so
exactly once in its log, and leave the recording complete: the file ends with the recorder's
settings block, read back here with struct. The recorder's settings are kept as a normal end keeps
them: "RecorderConfig.bin" holds the prefix and the counter advanced past the recording's.
  xvfb-run itself fails once its server is gone (its clean-up cannot kill it again), so the test
passes on this scenario's closing line, not on the exit status.
"""
import glob
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
sys.path.insert(0, HERE)
import dialogs_and_prompts  # noqa: E402
import e2e_harness as e2e  # noqa: E402
from dialogs_and_prompts import CONF_BLOCK, read_stream  # noqa: E402


def main():
    root, program, camsim, address = sys.argv[1:5]
    p = e2e.Program(root, program, address, "run-calorvue.sh", "Calorvue", env={"OSTREL_CAMSIM": camsim},
                    args=["spots"])
    shots = os.environ.get("E2E_SHOTS_DIR") or os.path.join(p.work, "shots")
    os.makedirs(shots, exist_ok=True)
    data_dir = os.path.join(p.work, "Calorvue-Data")
    ok = False
    p.start()
    try:
        sc = dialogs_and_prompts.Scenario.start_on_screen(p, shots)
        sc.set_layout("layout2")
        sc.wait("r1c2", sc.live_in("frame0"))
        # The recorder's settings: prefix "lost" and the counter on.
        sc.open_recorder()
        for row in ("inFnPrefixEnable", "inFnCountEnable"):
            sc.tick("configRecorder", row)
        sc.type_into("xpanelValue", "configRecorder", "inFnPrefix", text="lost")
        e2e.key("Return")
        e2e.key("Escape")
        p.gone("configRecorder")
        before = set(glob.glob(os.path.join(data_dir, "*.stream")))
        p.click("btnRecord", "frame0")
        sc.wait("recording", sc.recording())
        new = e2e.wait_until("the recording's file", lambda: sorted(set(glob.glob(os.path.join(data_dir, "*.stream"))) - before))
        assert len(new) == 1, f"recordings {new}"
        path = new[0]
        assert os.path.basename(path).startswith("lost-") and path.endswith("-0001.stream"), f"recording {path}"
        e2e.wait_until("frames in the recording", lambda: read_stream(path)[0] >= 5, 30)
        assert read_stream(path)[3] != CONF_BLOCK, "the recording was closed before the display went away"

        server = e2e.kill_display()
        print(f"X server {server} ended")
        text = e2e.check_ends_on_lost_display(p)
        frames, indices, _, tail = read_stream(path)
        assert tail == CONF_BLOCK, f"the recording ends with {tail} bytes, not the {CONF_BLOCK}-byte settings block"
        assert all((b - a) % 65536 == 1 for a, b in zip(indices, indices[1:])), f"head indices {indices}"
        assert "1 recorders finished" in text, "the live camera's recorder was not finished"
        settings = os.path.join(p.config_dir, "RecorderConfig.bin")
        assert os.path.exists(settings), "RecorderConfig.bin was not written"
        with open(settings, "rb") as f:
            data = f.read()
        assert len(data) == 576, f"RecorderConfig.bin has {len(data)} bytes"
        prefix_on, prefix = struct.unpack_from("<i256s", data, 16)
        count_on, count = struct.unpack_from("<ii", data, 276)
        assert (prefix_on, prefix.split(b"\0", 1)[0], count_on, count) == (1, b"lost", 1, 2), \
            f"RecorderConfig.bin: prefix {prefix_on} {prefix[:8]}, counter {count_on} {count}"
        print(f"LostDisplay passed: {frames} frames recorded and closed in {os.path.basename(path)}")
        ok = True
    finally:
        p.close(ok)


if __name__ == "__main__":
    main()
