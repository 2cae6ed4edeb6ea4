#!/usr/bin/python3
# Stands in for the Quran and hadith sites on 127.0.0.1. Prints "port N" once it listens,
# then the path of every request it answers, one a line. Each page is titled by its path.
import html
import http.server
import sys


class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        title = html.escape(self.path)
        body = f"<html><head><title>{title}</title></head><body><h1>{title}</h1></body></html>"
        data = body.encode("utf-8")
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)
        print(self.path, flush=True)

    def log_message(self, *_):
        pass


def main():
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    print("port", server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


main()
