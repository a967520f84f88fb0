#!/usr/bin/python3
"""An HTTP server that answers every request with one canned response and logs
each request (method, path, headers, body) as one JSON line.

usage: canned_http.py PORT RESPONSE_JSON LOG
RESPONSE_JSON holds {"status": 207, "headers": [["DAV", "1"], ...], "body": "..."};
it is read again for every request, so a test may change it between requests.
An entry "methods": {"PROPFIND": {...}} gives a method an answer of its own.
An answer may say how it goes out: "delivery": "never" (the request is read,
no answer ever comes) or "drip" (the head at once, then the body one byte
every "drip_ms" milliseconds)."""
import json
import sys
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

port, response_file, log_file = int(sys.argv[1]), sys.argv[2], sys.argv[3]


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def answer(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length).decode("latin-1") if length else ""
        with open(log_file, "a") as log:
            log.write(json.dumps({"method": self.command, "path": self.path,
                                  "headers": dict(self.headers.items()), "body": body}) + "\n")
        with open(response_file) as f:
            response = json.load(f)
        response = response.get("methods", {}).get(self.command, response)
        delivery = response.get("delivery", "normal")
        if delivery == "never":
            time.sleep(3600)
            return
        payload = response.get("body", "").encode("utf-8")
        lines = ["HTTP/1.1 %d Canned" % response["status"]]
        lines += ["%s: %s" % (name, value) for name, value in response.get("headers", [])]
        lines.append("Content-Length: %d" % len(payload))
        head = ("\r\n".join(lines) + "\r\n\r\n").encode("latin-1")
        if delivery != "drip":
            self.wfile.write(head + payload)
            return
        # The head at once, then the body a byte at a time.
        self.wfile.write(head)
        self.wfile.flush()
        for i in range(len(payload)):
            self.wfile.write(payload[i:i + 1])
            self.wfile.flush()
            time.sleep(response.get("drip_ms", 100) / 1000.0)

    def log_message(self, *args):
        pass

    do_GET = do_PUT = do_OPTIONS = do_PROPFIND = do_MKCOL = do_POST = answer


ThreadingHTTPServer(("127.0.0.1", port), Handler).serve_forever()
