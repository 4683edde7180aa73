#!/usr/bin/env python3
"""Serves the browser build's folder on the loopback address, with the content types a page
needs (application/wasm for the program, so the browser compiles it while it streams in).

Each file goes out in the best encoding the request accepts of those the build stored beside it
(FILE.br, then FILE.gz, else the file itself), with the original's content type and a
"Vary: Accept-Encoding". A stored copy older than its file is ignored (the file was changed after
the build). Caching: browsers keep what they get but ask again every time ("no-cache"), so a
rebuilt game is what the next reload gets, and an unchanged file costs a 304 instead of its bytes.

Usage: web/serve.py FOLDER [--port N] [--host 127.0.0.1] [--tls-cert FILE --tls-key FILE]
With a certificate and its key it serves https (tools/config-server/make-test-certificate makes
a pair; a phone must trust its authority).
"""
import argparse
import email.utils
import functools
import http
import http.server
import os
import ssl
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".html": "text/html; charset=utf-8",
    }
    stored_encodings = (("br", ".br"), ("gzip", ".gz"))  # best first

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        super().end_headers()

    # The encodings the request's Accept-Encoding allows (any with a weight above 0).
    def accepted_encodings(self):
        accepted = set()
        for item in self.headers.get("Accept-Encoding", "").split(","):
            name, *params = [part.strip() for part in item.split(";")]
            weight = next((p[2:] for p in params if p.lower().startswith("q=")), "1")
            try:
                if name and float(weight) > 0:
                    accepted.add(name.lower())
            except ValueError:
                pass
        return accepted

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path) and self.path.split("?", 1)[0].endswith("/"):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            return super().send_head()  # folders without an index, redirects, 404
        original = os.stat(path)
        chosen, encoding = path, None
        accepted = self.accepted_encodings()
        for name, suffix in self.stored_encodings:
            stored = path + suffix
            if name not in accepted or not os.path.isfile(stored):
                continue
            if os.stat(stored).st_mtime_ns >= original.st_mtime_ns:
                chosen, encoding = stored, name
                break
        if self.not_modified(original):
            self.send_response(http.HTTPStatus.NOT_MODIFIED)
            self.end_headers()
            return None
        try:
            body = open(chosen, "rb")
        except OSError:
            self.send_error(http.HTTPStatus.NOT_FOUND, "File not found")
            return None
        self.send_response(http.HTTPStatus.OK)
        self.send_header("Content-Type", self.guess_type(path))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Content-Length", str(os.fstat(body.fileno()).st_size))
        self.send_header("Last-Modified", self.date_time_string(original.st_mtime))
        self.end_headers()
        return body

    # Whether the request's copy (If-Modified-Since) is still the file's, to the second.
    def not_modified(self, original):
        since = self.headers.get("If-Modified-Since")
        if not since or "If-None-Match" in self.headers:
            return False
        try:
            when = email.utils.parsedate_to_datetime(since).timestamp()
        except (TypeError, ValueError, IndexError, OverflowError):
            return False
        return int(original.st_mtime) <= when

    def log_message(self, format, *args):
        if not getattr(self.server, "quiet", False):
            super().log_message(format, *args)

    # https: the handshake is made here, in the connection's own thread, so a slow or refusing
    # client (a phone that does not trust the certificate yet) holds up no other.
    def handle(self):
        if isinstance(self.connection, ssl.SSLSocket):
            try:
                self.connection.do_handshake()
            except OSError as error:
                self.log_message("no https session: %s", error)
                return
        super().handle()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder")
    parser.add_argument("--port", type=int, default=8000)
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--quiet", action="store_true")
    parser.add_argument("--tls-cert", help="serve https with this certificate (PEM), with --tls-key")
    parser.add_argument("--tls-key", help="the certificate's private key (PEM)")
    args = parser.parse_args()
    if bool(args.tls_cert) != bool(args.tls_key):
        parser.error("--tls-cert and --tls-key go together")
    handler = functools.partial(Handler, directory=args.folder)
    with http.server.ThreadingHTTPServer((args.host, args.port), handler) as server:
        server.quiet = args.quiet
        scheme = "http"
        if args.tls_cert:
            # Browsers run a service worker (offline play) only on https, or on this machine.
            tls = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
            try:
                tls.load_cert_chain(args.tls_cert, args.tls_key)
            except (OSError, ssl.SSLError) as error:
                print(f"serve: cannot serve https with {args.tls_cert} and {args.tls_key}: {error}",
                      file=sys.stderr)
                return 2
            server.socket = tls.wrap_socket(server.socket, server_side=True, do_handshake_on_connect=False)
            scheme = "https"
        host, port = server.server_address[:2]
        print(f"Serving {args.folder} at {scheme}://{host}:{port}/", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
