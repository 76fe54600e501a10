#!/usr/bin/env python3
"""Serves a folder (the browser build) on 127.0.0.1 only, with the right types for the
page's files. Prints the address once it listens. Port 0 (the default) picks a free one.

A file with a gzip copy beside it (index.wasm.gz) is sent compressed to a browser that
takes gzip. Every file is sent with `Cache-Control: no-cache`: the browser keeps it but
asks each time whether it changed (a 304 answers when it did not), so a rebuilt page is
never mixed with an old one; the offline worker (sw.js) holds its own versioned copy."""
import argparse
import email.utils
import functools
import hashlib
import http.server
import os
import sys

TYPES = {
    ".wasm": "application/wasm",
    ".js": "text/javascript",
    ".html": "text/html; charset=utf-8",
    ".data": "application/octet-stream",
    ".json": "application/json",
    ".jsonl": "application/json",
    ".png": "image/png",
    ".webmanifest": "application/manifest+json",
}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        packed = path + ".gz"
        takes_gzip = "gzip" in self.headers.get("Accept-Encoding", "")
        send = packed if takes_gzip and os.path.isfile(packed) else path
        if not os.path.isfile(send) or os.path.basename(path).startswith("."):
            return super().send_head()
        stat = os.stat(send)
        tag = '"%s"' % hashlib.sha1(f"{send}:{stat.st_size}:{stat.st_mtime_ns}".encode()).hexdigest()[:20]
        if self.headers.get("If-None-Match") == tag:
            self.send_response(304)
            self.send_header("ETag", tag)
            self.end_headers()
            return None
        f = open(send, "rb")
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        if send is packed:
            self.send_header("Content-Encoding", "gzip")
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(stat.st_size))
        self.send_header("Last-Modified", email.utils.formatdate(stat.st_mtime, usegmt=True))
        self.send_header("ETag", tag)
        self.end_headers()
        return f

    def end_headers(self):
        # Kept, but asked after each time: a rebuilt page never mixes with an old one.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, fmt, *args):
        if not self.server.quiet:
            super().log_message(fmt, *args)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("folder")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--quiet", action="store_true")
    args = parser.parse_args()
    handler = functools.partial(Handler, directory=args.folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler)
    server.quiet = args.quiet
    print(f"serving {args.folder} at http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
