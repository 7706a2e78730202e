#!/usr/bin/env python3
"""A stand-in highscore service for the tests, on 127.0.0.1 at a free port.

Prints the port on its first line, then appends every request's path and query, decoded, as one
JSON line to the log file given as the only argument. The reply to /getscores depends on the
"game" parameter, so one server covers every case:
  ten      twelve entries (the client keeps the first ten)   short   three entries
  garbage  a body that is not JSON                           object  a JSON object, not an array
  noscore  an entry without "score"                          error   HTTP 500
  huge     a 50 MB reply that says so                        endless a reply that never ends
Every other request gets an empty 200 reply.
"""
import json
import sys
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qsl, urlsplit

LOG = sys.argv[1]

def entries(n):
    return [{"name": "player %d" % i, "score": 1000 - i} for i in range(n)]

REPLIES = {
    "ten": (200, json.dumps(entries(12))),
    "short": (200, json.dumps(entries(3))),
    "garbage": (200, "<html>not json"),
    "object": (200, json.dumps({"name": "a", "score": 1})),
    "noscore": (200, json.dumps([{"name": "a"}])),
    "error": (500, "[]"),
}

class Handler(BaseHTTPRequestHandler):
    def do_GET(self):
        url = urlsplit(self.path)
        params = parse_qsl(url.query, keep_blank_values=True)
        with open(LOG, "a") as log:
            log.write(json.dumps({"path": url.path, "params": params}) + "\n")
        status, body = 200, ""
        game = dict(params).get("game")
        if url.path == "/getscores" and game in ("huge", "endless"):
            self.send_response(200)
            if game == "huge":
                self.send_header("Content-Length", str(50 * 1000 * 1000))
            self.end_headers()
            chunk = (json.dumps(entries(1))[1:-1] + ",") * 1000
            try:
                for _ in range(100000):
                    self.wfile.write(chunk.encode())
            except OSError:
                pass
            return
        if url.path == "/getscores":
            status, body = REPLIES.get(dict(params).get("game"), (200, "[]"))
        data = body.encode()
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def log_message(self, *args):
        pass

server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
server.serve_forever()
