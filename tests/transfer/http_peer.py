# A real HTTP server for the tests on 127.0.0.1, serving the files of ROOT.
# usage: http_peer.py ROOT   Prints the port once it listens. A missing file
# gets a 404 with a plain-text body. A path under "/busy/" is answered 503 the
# first time it is asked for (a service between deployments). With "?nolength"
# the reply announces no length: the close of the connection ends it. Every
# request is logged to stderr as "GET <path>".
import os, sys
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

root = sys.argv[1]
asked = set()

class Handler(BaseHTTPRequestHandler):
    def do_GET(self):
        sys.stderr.write("GET " + self.path + "\n")
        sys.stderr.flush()
        path = os.path.join(root, self.path.split("?")[0].lstrip("/"))
        status, body = 200, b""
        if self.path.startswith("/busy/") and self.path not in asked:
            asked.add(self.path)
            status, body = 503, b"Busy\n"
        elif os.path.isfile(path):
            with open(path, "rb") as f:
                body = f.read()
        else:
            status, body = 404, b"No such file here\n"
        self.send_response(status)
        self.send_header("Content-Type", "text/plain")
        if not self.path.endswith("?nolength"):
            self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass

server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
server.serve_forever()
