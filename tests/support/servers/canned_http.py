#!/usr/bin/python3
"""An HTTP server that answers every request with one canned response and logs
each request (method, path, headers, body) as one JSON line.

usage: canned_http.py PORT RESPONSE_JSON LOG
RESPONSE_JSON holds {"status": 207, "headers": [["DAV", "1"], ...], "body": "..."};
it is read again for every request, so a test may change it between requests."""
import json
import sys
from http.server import BaseHTTPRequestHandler, HTTPServer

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
        payload = response.get("body", "").encode("utf-8")
        self.send_response(response["status"])
        for name, value in response.get("headers", []):
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(payload)))
        self.end_headers()
        self.wfile.write(payload)

    def log_message(self, *args):
        pass

    do_GET = do_PUT = do_OPTIONS = do_PROPFIND = do_MKCOL = do_POST = answer


HTTPServer(("127.0.0.1", port), Handler).serve_forever()
