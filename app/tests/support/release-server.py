#!/usr/bin/env python3
"""A release server for tests: serves a folder over HTTPS on 127.0.0.1.

Usage: release-server.py ROOT CERT KEY

Prints "port N" on its first line of output once it listens, then serves GET requests:
  /<path>               the file under ROOT (404 when there is none)
  /status/<code>/...    an empty answer with that status
  /unsized/<path>       the file under ROOT without a Content-Length (read until the close)
  /claims/<n>/...       a Content-Length of n with a few bytes, then the close
  /redirect/<url>       302 to the rest of the path (query string kept)
Ends when its standard input closes or it receives SIGTERM.
"""

import http.server
import os
import ssl
import sys
import threading


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def file_of(self, relative):
        root = os.path.realpath(self.server.root)
        path = os.path.realpath(os.path.join(root, relative.split("?")[0].lstrip("/")))
        if not path.startswith(root + os.sep) or not os.path.isfile(path):
            return None
        return path

    def answer(self, code, body=b"", headers=()):
        self.send_response(code)
        for name, value in headers:
            self.send_header(name, value)
        if body is not None:
            self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if body:
            self.wfile.write(body)

    def do_GET(self):
        path = self.path
        if path.startswith("/status/"):
            code = int(path.split("/")[2])
            return self.answer(code)
        if path.startswith("/redirect/"):
            return self.answer(302, headers=[("Location", path[len("/redirect/"):])])
        if path.startswith("/claims/"):
            self.send_response(200)
            self.send_header("Content-Length", path.split("/")[2])
            self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.write(b"\0" * 1024)
            self.close_connection = True
            return
        if path.startswith("/unsized/"):
            found = self.file_of(path[len("/unsized/"):])
            if not found:
                return self.answer(404)
            self.send_response(200)
            self.send_header("Connection", "close")
            self.end_headers()
            with open(found, "rb") as f:
                self.wfile.write(f.read())
            self.close_connection = True
            return
        found = self.file_of(path)
        if not found:
            return self.answer(404)
        with open(found, "rb") as f:
            self.answer(200, f.read())


def main():
    root, cert, key = sys.argv[1:4]
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    server.root = root
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    print(f"port {server.server_address[1]}", flush=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    sys.stdin.read()
    server.shutdown()


if __name__ == "__main__":
    main()
