#!/usr/bin/env python3
"""Prints one table over the JSON results of a benchmark run (Google Benchmark's --benchmark_out).

Each figure stands next to a reference measured in the same run, or a fixed budget, and their
ratio (figure / reference). Usage: bench_table.py RESULTS_DIR (one <binary>.json per benchmark).
"""
import json
import re
import sys
from pathlib import Path

FRAME_BUDGET_MS = 1000.0 / 60.0
MIXER_BUFFER_MS = 1024 / 44100 * 1000.0
UNIT_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1000.0}
SETTINGS = {"0": "Green Park", "1": "Death Valley", "2": "Winterland"}


def load_runs(results_dir):
    """{run name: result}, the median where a benchmark was repeated."""
    runs = {}
    for path in sorted(Path(results_dir).glob("*.json"), key=lambda p: short(p.stem)):
        try:
            document = json.loads(path.read_text())
        except (OSError, json.JSONDecodeError) as error:
            print(f"bench_table: {path.name} unreadable ({error})", file=sys.stderr)
            continue
        for b in document.get("benchmarks", []):
            if b.get("error_occurred"):
                runs[b["run_name"]] = {**b, "binary": path.stem}
                continue
            if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
                continue
            if b.get("run_type") == "iteration" and b["run_name"] in runs:
                continue  # a repetition; its median comes as an aggregate
            runs[b["run_name"]] = {**b, "binary": path.stem}
    return runs


def short(binary):
    return binary.removeprefix("golf_").removesuffix("_bench")


def words(camel):
    """StartToMainMenu -> start to main menu"""
    return re.sub(r"(?<=[a-z0-9])(?=[A-Z])", " ", camel).lower()


def wall_ms(b):
    return b["real_time"] * UNIT_MS[b["time_unit"]]


def cpu_ms(b):
    return b["cpu_time"] * UNIT_MS[b["time_unit"]]


def threads_of(name):
    match = re.search(r"/threads:(\d+)", name)
    return match.group(1) if match else "1"


def find(runs, pattern):
    return next((b for name, b in runs.items() if re.fullmatch(pattern, name)), None)


# Figure kinds: (what is shown, its value, its unit).
def time_figure(label, get=wall_ms):
    return lambda b: (label, get(b), "ms")


def counter_figure(label, counter, unit):
    return lambda b: (label, b[counter], unit)


def counter_figures(*figures):
    """Several counters of one run, each a row: (label, counter, unit)..."""
    return lambda b: [(label, b[counter], unit) for label, counter, unit in figures if counter in b]


def rate_figure(label):
    """Requests per second; a benchmark that counts no items shows its time."""
    return lambda b: (label, b["items_per_second"], "/s") if "items_per_second" in b else (label, wall_ms(b), "ms")


# References: (what is shown, its value, its unit), or None where the run has none.
def budget(label, ms):
    return lambda b, runs: (label, ms, "ms")


def same_run(pattern, label, figure):
    def reference(b, runs):
        other = find(runs, pattern)
        if other is None or other.get("error_occurred"):
            return None
        return (label, figure(other)[1], figure(other)[2])

    return reference


def plain_tls_echo(b, runs):
    """Service throughput against the plain TLS echo with as many client threads."""
    if "items_per_second" not in b:
        return None
    echo = find(runs, rf"BM_PlainTlsEcho/.*threads:{threads_of(b['run_name'])}.*") or find(runs, r"BM_PlainTlsEcho.*")
    if echo is None or echo.get("error_occurred"):
        return None
    return (f"plain TLS echo ({threads_of(echo['run_name'])} threads)", echo["items_per_second"], "/s")


# First match wins: (binary pattern, run name pattern, figure, references); no figure: not shown.
# Every service benchmark's throughput stands beside the plain TLS echo of its run.
RULES = [
    ("match_bench", r"BM_ClassicMatchPlayedByTheInputDriver.*",
     counter_figure("Classic match: simulated time", "sim_s_per_match", "s"),
     [lambda b, runs: ("wall time of the match", b["sim_s_per_match"] / b["sim_over_wall"], "s")]),
    ("golf_online_bench", r"BM_SignGraphQLRequest", time_figure("sign a GraphQL request", cpu_ms),
     [same_run(r"BM_Sha256OfGraphQLBody", "one SHA-256 of the body", time_figure("", cpu_ms)),
      same_run(r"BM_HashesOfOneSignature", "the signature's hashes", time_figure("", cpu_ms))]),
    ("golf_online_bench", r"BM_Sha256OfGraphQLBody|BM_HashesOfOneSignature", None, []),
    (r"golf_service.*", r"BM_PlainTlsEcho.*", None, []),
    (r"golf_service.*", r".*", rate_figure("{name}"), [plain_tls_echo]),
    ("physics_step_bench", r"BM_PhysicsStepOneBall.*", time_figure("physics step, one ball on a hole", cpu_ms),
     [same_run(r"BM_PlainBulletStepOneBall.*", "plain Bullet, same world", time_figure("", cpu_ms))]),
    ("physics_step_bench", r"BM_PlainBulletStepOneBall.*", None, []),
    ("golf_render_bench", r"BM_DemoSceneFrame.*", counter_figure("demo scene frame, median", "median_ms", "ms"),
     [budget("frame budget (60 Hz)", FRAME_BUDGET_MS)]),
    ("golf_render_bench", r"BM_BuildDrawList2000.*", time_figure("draw list of 2,000 renderers"),
     [budget("frame budget (60 Hz)", FRAME_BUDGET_MS)]),
    ("golf_content_bench", r"BM_HoleInItsEnvironmentFrame/(\d+).*",
     counter_figures(("{setting} hole frame, median", "median_ms", "ms"), ("{setting} hole frame, p95", "p95_ms", "ms"),
                     ("{setting} hole frame, CPU of all threads", "cpu_per_frame_ms", "ms")),
     [budget("frame budget (60 Hz)", FRAME_BUDGET_MS)]),
    ("golf_ui_bench", r"BM_MenuScreenFrame.*", time_figure("menu screen frame (headless)"),
     [budget("frame budget (60 Hz)", FRAME_BUDGET_MS)]),
    ("golf_core_bench", r".*", time_figure("{name}"), [budget("frame budget (60 Hz)", FRAME_BUDGET_MS)]),
    ("audio_bench", r"BM_MixFullMixerOneBuffer.*", time_figure("mix one buffer, every voice", cpu_ms),
     [budget("the buffer's sound (1,024 frames)", MIXER_BUFFER_MS)]),
    ("audio_bench", r"BM_SynthesiseEightSecondsOfMusic.*", time_figure("synthesise 8 s of music", cpu_ms),
     [budget("8 s of sound", 8000.0)]),
    ("golf_startup_bench", r"BM_StartToMainMenu_(\w+?)/.*", time_figure("start to main menu, {case}"), []),
]


def readable(name):
    """BM_SrpSignIn/threads:8/real_time -> srp sign in, 8 threads"""
    base, *parts = name.removeprefix("BM_").split("/")
    base = words(base)
    extra = [p.split(":")[1] + " threads" if p.startswith("threads:") else p for p in parts
             if p not in ("real_time", "manual_time") and not p.startswith(("iterations:", "repeats:", "min_time:"))]
    return ", ".join([base, *extra])


def rows_of(runs):
    """(binary, figure, value, unit, reference, its value, its unit) for every shown figure."""
    rows = []
    for name, b in runs.items():
        rule = next(((f, refs, m) for binary, pattern, f, refs in RULES
                     if re.fullmatch(binary, b["binary"]) and (m := re.fullmatch(pattern, name))), None)
        if rule is None:
            rows.append((b["binary"], readable(name), wall_ms(b), "ms", None, None, None))
            continue
        figure, references, match = rule
        if figure is None:
            continue
        if b.get("error_occurred"):
            rows.append((b["binary"], readable(name), "failed: " + b.get("error_message", "?"), None, None, None, None))
            continue
        shown = figure(b)
        group = match.groups()[0] if match.groups() else ""
        for label, value, unit in shown if isinstance(shown, list) else [shown]:
            label = label.format(name=readable(name), setting=SETTINGS.get(group, group), case=words(group))
            for ref in [r(b, runs) for r in references] or [None]:
                rows.append((b["binary"], label, value, unit, *(ref if ref else (None, None, None))))
    return rows


def text(value, unit):
    if value is None:
        return ""
    if unit == "ms" and value < 0.1:
        return f"{value * 1000:.3g} µs"
    if unit == "ms" and value >= 1000:
        return f"{value / 1000:.3g} s"
    if unit == "/s":
        return f"{value:,.0f} /s"
    return f"{value:.3g} {unit}"


def print_table(rows):
    header = ("benchmark", "figure", "value", "reference (same run)", "ref. value", "ratio")
    lines = []
    for binary, label, value, unit, ref_label, ref_value, ref_unit in rows:
        binary = short(binary)
        if isinstance(value, str):  # a failed benchmark
            lines.append((binary, label, value, "", "", ""))
            continue
        ratio = ""
        if ref_value:
            ratio = f"{value / ref_value:.3g}×" if value / ref_value >= 0.001 else "<0.001×"
        lines.append((binary, label, text(value, unit), ref_label or "—",
                      text(ref_value, ref_unit), ratio))
    widths = [max(len(row[i]) for row in [header, *lines]) for i in range(len(header))]
    right = {2, 4, 5}
    for row in [header, tuple("-" * w for w in widths), *lines]:
        print("  ".join(cell.rjust(w) if i in right else cell.ljust(w) for i, (cell, w) in enumerate(zip(row, widths))))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    runs = load_runs(sys.argv[1])
    if not runs:
        sys.exit(f"bench_table: no results in {sys.argv[1]}")
    print_table(rows_of(runs))
    print("ratio = value / reference value; times are wall-clock, except the signature, the physics step and the"
          " audio (CPU time of the benchmark's thread); a repeated benchmark shows its median")


if __name__ == "__main__":
    main()
