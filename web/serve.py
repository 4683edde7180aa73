#!/usr/bin/env python3
"""Serves the browser build's folder on the loopback address, with the content types a page
needs (application/wasm for the program, so the browser compiles it while it streams in) and
no caching, so a rebuilt game is what the next reload gets.

Usage: web/serve.py FOLDER [--port N] [--host 127.0.0.1] [--tls-cert FILE --tls-key FILE]
With a certificate and its key it serves https (tools/config-server/make-test-certificate makes
a pair; a phone must trust its authority).
"""
import argparse
import functools
import http.server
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

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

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
