#!/usr/bin/env python3
"""ai_classify_tasks through qm-call against curl posting the recorded request to the same
loopback fake (which answers at once). The goal figure is a fresh qm-call per call (process
start and credential store connection included); the command inside one running qm-call, as
the program runs it, is printed beside it, and so is the key's lookup alone by a fresh
secret-tool, which curl (handed the key) never pays."""
import json
import os
import re
import statistics
import subprocess
import sys
import time

RUNS = 15
KEY = "AIza" + "k" * 31 + "Zq9"
ANSWER = {
    "items": [
        {"sourceId": 1, "sourceText": "Pay rent tomorrow", "title": "Pay rent", "quadrant": 1,
         "confidence": 0.9, "reason": "Due tomorrow."},
        {"sourceId": 2, "sourceText": "Call mom", "title": "Call mom", "quadrant": 2,
         "confidence": 0.8, "reason": "Matters, no date."},
    ]
}
CALL = {
    "cmd": "ai_classify_tasks",
    "args": {"provider": "gemini", "text": "Pay rent tomorrow\nCall mom", "localModel": "",
             "localBaseUrl": "", "localRuntimeMode": "", "segmentation": "atomize",
             "locale": "en-US", "timeZone": "UTC"},
}


def checked(answer):
    if "ok" not in answer:
        sys.exit(f"ai_classify_tasks failed: {answer}")
    return answer


def main():
    build, work = os.path.abspath(sys.argv[1]), sys.argv[2]
    qm_call = os.path.join(build, "qm-call")
    fakes_dir = os.path.join(work, "fakes")
    answer_file = os.path.join(work, "answer.json")
    with open(answer_file, "w") as out:
        json.dump(ANSWER, out)
    fakes = subprocess.Popen(
        [os.path.join(build, "test-helpers", "fake-endpoints"), fakes_dir, "--key",
         "gemini=" + KEY, "--answer-file", answer_file],
        stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    try:
        info = json.loads(fakes.stdout.readline())
        endpoints = info["endpoints"]
        command = [qm_call, "--test-endpoints", endpoints]

        def qm_once(call):
            done = subprocess.run(command, input=json.dumps(call) + "\n", capture_output=True,
                                  text=True, check=True)
            return json.loads(done.stdout)

        if "ok" not in qm_once({"cmd": "ai_save_provider_key",
                                "args": {"provider": "gemini", "key": KEY}}):
            sys.exit("saving the key failed")
        checked(qm_once(CALL))
        with open(os.path.join(fakes_dir, "cloud-requests.jsonl")) as lines:
            recorded = [json.loads(line) for line in lines]
        # The same request for curl: path, the headers the client sends, body bytes.
        headers = os.path.join(work, "headers.txt")
        with open(headers, "w") as out:
            out.write(f"content-type: application/json\nx-goog-api-key: {KEY}\n")
        bodies = []
        for index, request in enumerate(recorded):
            body = os.path.join(work, f"body{index}.json")
            with open(body, "w") as out:
                out.write(request["body"])
            bodies.append((request["path"], body))

        def curl_once():
            for path, body in bodies:
                subprocess.run(
                    ["curl", "-sS", "--fail", "-o", "/dev/null", "--noproxy", "*",
                     "--cacert", os.path.join(fakes_dir, "ca.pem"), "--connect-to",
                     f"generativelanguage.googleapis.com:443:127.0.0.1:{info['cloudPort']}",
                     "-H", "@" + headers, "--data-binary", "@" + body,
                     "https://generativelanguage.googleapis.com" + path], check=True)

        # The saved key's entry, for a lookup by a fresh secret-tool.
        listing = subprocess.run(
            ["secret-tool", "search", "--all", "xdg:schema", "raz.adedidirazo.ziro.Credential"],
            capture_output=True, text=True, check=True)
        entry = dict(re.findall(r"^attribute\.(service|account) = (.*)$",
                                listing.stdout + listing.stderr, re.M))

        def keyring_once():
            subprocess.run(["secret-tool", "lookup", "service", entry["service"], "account",
                            entry["account"]], capture_output=True, check=True)

        running = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                   stderr=subprocess.DEVNULL, text=True)

        def qm_running():
            running.stdin.write(json.dumps(CALL) + "\n")
            running.stdin.flush()
            return json.loads(running.stdout.readline())

        checked(qm_running())
        inside, fresh, theirs, lookups = [], [], [], []
        for _ in range(RUNS):
            for samples, run in ((inside, qm_running), (fresh, lambda: qm_once(CALL))):
                start = time.perf_counter()
                answer = run()
                samples.append(time.perf_counter() - start)
                checked(answer)
            for samples, run in ((theirs, curl_once), (lookups, keyring_once)):
                start = time.perf_counter()
                run()
                samples.append(time.perf_counter() - start)
        running.stdin.close()
        running.wait(timeout=10)
        a, f, b, k = (statistics.median(s) * 1000 for s in (inside, fresh, theirs, lookups))
        print(f"ai-classify-qm-call: {f / b:.2f}x curl posting the same body ({f:.1f} ms per "
              f"call by a fresh qm-call vs {b:.1f} ms, median of {RUNS}, goal <= 1.5x); "
              f"in a running qm-call {a:.1f} ms ({a / b:.2f}x); the key's lookup alone by a "
              f"fresh secret-tool {k:.1f} ms")
    finally:
        fakes.stdin.close()
        fakes.wait(timeout=10)


if __name__ == "__main__":
    main()
