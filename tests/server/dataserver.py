#!/usr/bin/env python3
"""Varnelo's data server for tests and the demo.

Serves on plain HTTP what the data server and the web host serve to the program, and lets a test
steer the replies. Python 3 standard library only.

    dataserver.py [--host 127.0.0.1] [--port 0] [--root DIR] [--log FILE] [--charts DIR]
                  [--proxy USER:PASSWORD] [--proxy-port 0]

The first line on stdout is "PORT <n>"; with --proxy the second is "PROXY <n>".

Control (not logged, answered whatever the mode):
    /_control?version=7        the body of /verinfo/ver.inf (text, sent in GBK)
    /_control?mode=M           normal | timeout | error | empty | fail, for every data path
    /_control?mode=M&path=P    the same for the one path P only (mode=normal removes it)
    /_control?delay=S          wait S seconds (a fraction is fine) before each reply; with path=P only there
    /_control?clearlog=1       empty the request log
    /_control?reset=1          back to the start state, log emptied
    /_log                      the request log, one line per request, UTF-8 text

Modes: timeout accepts the request and never answers (the connection is held until the client
leaves, at most --hold seconds); error answers 404 with an HTML error page that holds "找不到";
empty answers 200 with an empty body; fail answers 500.

Log line: method, path with query as received, via=direct|proxy, proxy-auth=none|ok|bad (never
the credentials themselves), and body=<text> for a POST (CR and LF written as \r and \n).

POST /Zerodozo/send.php is the SMS relay: it answers 200 "ok" to any form.

The proxy listener is an HTTP forward proxy that wants Basic Proxy-Authorization with the user and
password given on the command line and answers 407 otherwise; an accepted absolute-URI request is
served by this server's own routes whatever host it names.

Routes live in ROUTES (exact path) and PREFIX_ROUTES (path prefix); POST handlers in POST_ROUTES.
A handler takes (server_state, path, query_dict, body_bytes) and returns Reply. Files under --root
are served at their paths before the routes are asked.
"""

import argparse
import base64
import os
import re
import select
import socket
import sys
import threading
import time
from dataclasses import dataclass, field
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlsplit

ERROR_PAGE = ("<html><head><title>404 找不到文件或目录</title></head>"
              "<body><h1>找不到该页</h1><p>您要查看的网页可能已被删除或暂时不可用。</p></body></html>")
FAIL_PAGE = ("<html><head><title>500 Internal Server Error</title></head>"
             "<body><h1>500 内部服务器错误</h1></body></html>")
PROXY_AUTH_PAGE = ("<html><head><title>407 Proxy Authentication Required</title></head>"
                   "<body><h1>Proxy Authentication Required</h1></body></html>")
COUNT_PAGE = ("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">"
              "<title>count</title></head><body>ok</body></html>")

MODES = ("normal", "timeout", "error", "empty", "fail")


@dataclass
class Reply:
    status: int = 200
    body: bytes = b""
    content_type: str = "text/plain; charset=gbk"
    headers: dict = field(default_factory=dict)


class State:
    """Everything a test can steer; shared by all handler threads."""

    def __init__(self, root, log_file, charts=None):
        self.lock = threading.Lock()
        self.root = os.path.realpath(root) if root else None
        self.charts = charts
        self.log_file = log_file
        self.stopping = threading.Event()
        self.reset()

    def reset(self):
        with self.lock:
            self.version = "6"
            self.modes = {}    # path -> mode; "" stands for every path
            self.delays = {}   # path -> seconds; "" stands for every path
            self.log = []

    def mode_for(self, path):
        with self.lock:
            return self.modes.get(path, self.modes.get("", "normal"))

    def delay_for(self, path):
        with self.lock:
            return self.delays.get(path, self.delays.get("", 0.0))

    def add_log(self, line):
        with self.lock:
            self.log.append(line)
            if self.log_file:
                with open(self.log_file, "a", encoding="utf-8") as f:
                    f.write(line + "\n")


# --- routes ---------------------------------------------------------------------------------

def route_version(state, path, query, body):
    with state.lock:
        text = state.version
    return Reply(body=text.encode("gbk", errors="replace"))


def route_count(state, path, query, body):
    return Reply(body=COUNT_PAGE.encode("gbk"), content_type="text/html; charset=gbk")


def page_reply(title, body_html):
    page = ("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title + "</title></head>"
            "<body style=\"margin:0;font-family:sans-serif\">" + body_html + "</body></html>")
    return Reply(body=page.encode("utf-8"), content_type="text/html; charset=utf-8")


def route_instrument_chart(state, path, query, body):
    """The instrument chart page /kiv/quillamline.php?names=<code>: a stand-in chart."""
    code = query.get("names", [""])[0]
    safe = "".join(c for c in code if c.isalnum())
    bars = "".join(
        f"<div style=\"display:inline-block;width:14px;margin:0 3px;vertical-align:bottom;"
        f"height:{40 + (i * 37 + len(safe) * 11) % 180}px;background:#3a78c8\"></div>"
        for i in range(24))
    return page_reply("chart " + safe,
                      f"<div style=\"padding:12px\"><h3 id=\"code\" style=\"margin:0 0 8px\">{safe}</h3>"
                      f"<div style=\"height:240px;border-bottom:1px solid #999\">{bars}</div></div>")


def route_minisite(state, path, query, body):
    """The daily-information page /minisite/index.html?<date-time>."""
    items = "".join(f"<li>今日资讯第{i}条：金价早盘震荡，关注美元走势。</li>" for i in range(1, 9))
    return page_reply("今日资讯",
                      "<div style=\"padding:10px;background:#eefaff\"><h3 style=\"color:#1a4a8a;margin:0 0 6px\">"
                      "今日资讯</h3><ul style=\"line-height:1.7\">" + items + "</ul></div>")


# Exact paths. The feeds (/verinfo/price.txt, /verinfo/info.txt), the information pages and the
# SMS relay join here.
ROUTES = {
    "/verinfo/ver.inf": route_version,
    "/Count/V16test.html": route_count,
    "/kiv/quillamline.php": route_instrument_chart,
    "/minisite/index.html": route_minisite,
}

WEEK_CHART_NAME = re.compile(r"^[a-z0-9]+week\.csv$")


def route_week_chart(state, path, query, body):
    """/charts/<code>week.csv: the file of that name in the --charts folder, 404 when missing."""
    name = path[len("/charts/"):]
    if not state.charts or not WEEK_CHART_NAME.match(name):
        return error_reply()
    file_path = os.path.join(state.charts, name)
    if not os.path.isfile(file_path):
        return error_reply()
    with open(file_path, "rb") as f:
        return Reply(body=f.read(), content_type="text/plain")


# (prefix, handler) pairs, tried in order after ROUTES: chart images join here.
PREFIX_ROUTES = [
    ("/charts/", route_week_chart),
]

def route_sms_relay(state, path, query, body):
    """The SMS relay page: takes any form and answers "ok"; the log keeps the body."""
    return Reply(body=b"ok")


# Exact paths that take a POST.
POST_ROUTES = {
    "/Zerodozo/send.php": route_sms_relay,
}


def root_file(state, path):
    """The file under --root for a request path, or None. Never leaves the root folder."""
    if not state.root:
        return None
    candidate = os.path.realpath(os.path.join(state.root, path.lstrip("/")))
    if not candidate.startswith(state.root + os.sep) or not os.path.isfile(candidate):
        return None
    return candidate


def find_route(state, method, path):
    if method == "POST":
        return POST_ROUTES.get(path)
    if path in ROUTES:
        return ROUTES[path]
    for prefix, handler in PREFIX_ROUTES:
        if path.startswith(prefix):
            return handler
    return None


def error_reply():
    return Reply(status=404, body=ERROR_PAGE.encode("gbk"), content_type="text/html; charset=gbk")


# --- request handling -----------------------------------------------------------------------

class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    disable_nagle_algorithm = True  # headers and body go out in separate writes
    server_version = "VarneloData/1"
    via = "direct"

    def log_message(self, format, *args):
        pass

    def do_GET(self):
        self.handle_request()

    def do_HEAD(self):
        self.handle_request()

    def do_POST(self):
        self.handle_request()

    def read_body(self):
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(length) if length > 0 else b""

    def proxy_auth(self):
        """none, ok or bad: what the request's Proxy-Authorization amounts to."""
        header = self.headers.get("Proxy-Authorization")
        if header is None:
            return "none"
        expected = getattr(self.server, "proxy_credentials", None)
        scheme, _, value = header.partition(" ")
        if expected is None or scheme.lower() != "basic":
            return "bad"
        try:
            given = base64.b64decode(value.strip(), validate=True)
        except ValueError:
            return "bad"
        return "ok" if given == expected else "bad"

    def target(self):
        """(path, query text) of the request line; an absolute URI gives its path and query."""
        parts = urlsplit(self.path)
        return parts.path or "/", parts.query

    def handle_request(self):
        state = self.server.state
        body = self.read_body() if self.command == "POST" else b""
        path, query = self.target()
        if path in ("/_control", "/_log") and self.via == "direct":
            self.send(self.control(state, path, query))
            return

        auth = self.proxy_auth()
        line = f"{self.command} {self.path} via={self.via} proxy-auth={auth}"
        if self.command == "POST":
            text = body.decode("utf-8", errors="backslashreplace")
            line += " body=" + text.replace("\r", "\\r").replace("\n", "\\n")
        state.add_log(line)

        if self.via == "proxy" and auth != "ok":
            self.send(Reply(status=407, body=PROXY_AUTH_PAGE.encode("ascii"),
                            content_type="text/html",
                            headers={"Proxy-Authenticate": 'Basic realm="varnelo"'}))
            return

        delay = state.delay_for(path)
        if delay > 0 and not self.hold(delay):
            return
        mode = state.mode_for(path)
        if mode == "timeout":
            self.hold(self.server.hold_seconds)
            self.close_connection = True
            return
        if mode == "error":
            self.send(error_reply())
        elif mode == "empty":
            self.send(Reply())
        elif mode == "fail":
            self.send(Reply(status=500, body=FAIL_PAGE.encode("gbk"), content_type="text/html; charset=gbk"))
        else:
            self.send(self.serve(state, path, query, body))

    def serve(self, state, path, query, body):
        if self.command != "POST":
            file_path = root_file(state, path)
            if file_path:
                with open(file_path, "rb") as f:
                    return Reply(body=f.read(), content_type="application/octet-stream")
        handler = find_route(state, self.command, path)
        if handler is None:
            return error_reply()
        return handler(state, path, parse_qs(query, keep_blank_values=True), body)

    def control(self, state, path, query):
        if path == "/_log":
            with state.lock:
                text = "".join(line + "\n" for line in state.log)
            return Reply(body=text.encode("utf-8"), content_type="text/plain; charset=utf-8")
        args = parse_qs(query, keep_blank_values=True)
        only = args.get("path", [""])[0]
        if "reset" in args:
            state.reset()
        if "clearlog" in args:
            with state.lock:
                state.log.clear()
        if "version" in args:
            with state.lock:
                state.version = args["version"][0]
        if "mode" in args:
            mode = args["mode"][0]
            if mode not in MODES:
                return Reply(status=400, body=b"unknown mode\n")
            with state.lock:
                if mode == "normal" and only:
                    state.modes.pop(only, None)
                else:
                    state.modes[only] = mode
        if "delay" in args:
            try:
                seconds = max(0.0, float(args["delay"][0]))
            except ValueError:
                return Reply(status=400, body=b"bad delay\n")
            with state.lock:
                state.delays[only] = seconds
        return Reply(body=b"ok\n")

    def hold(self, seconds):
        """Waits up to seconds without answering. False when the client left meanwhile."""
        end = time.monotonic() + seconds
        while not self.server.state.stopping.is_set():
            left = end - time.monotonic()
            if left <= 0:
                return True
            readable, _, _ = select.select([self.connection], [], [], min(left, 0.2))
            if readable:
                try:
                    if self.connection.recv(1, socket.MSG_PEEK) == b"":
                        self.close_connection = True
                        return False
                except OSError:
                    self.close_connection = True
                    return False
                # A pipelined request waits; keep holding without spinning on it.
                time.sleep(min(left, 0.2))
        return False

    def send(self, reply):
        try:
            self.send_response(reply.status)
            self.send_header("Content-Type", reply.content_type)
            self.send_header("Content-Length", str(len(reply.body)))
            self.send_header("Cache-Control", "no-cache")
            for name, value in reply.headers.items():
                self.send_header(name, value)
            self.end_headers()
            if self.command != "HEAD":
                self.wfile.write(reply.body)
        except (BrokenPipeError, ConnectionResetError):
            self.close_connection = True


class ProxyHandler(Handler):
    via = "proxy"


class Server(ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, address, handler, state, hold_seconds, proxy_credentials=None):
        super().__init__(address, handler)
        self.state = state
        self.hold_seconds = hold_seconds
        self.proxy_credentials = proxy_credentials

    def handle_error(self, request, client_address):
        # A client that leaves in the middle (a cancelled or timed-out fetch) is no fault here.
        if isinstance(sys.exc_info()[1], (ConnectionError, TimeoutError)):
            return
        super().handle_error(request, client_address)


def main():
    parser = argparse.ArgumentParser(description="Varnelo test and demo data server")
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=0, help="0 picks a free port")
    parser.add_argument("--root", help="folder of files served at their paths")
    parser.add_argument("--log", help="file that gets one line per request")
    parser.add_argument("--charts", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "charts"),
                        help="folder of the week-chart files served at /charts/<code>week.csv")
    parser.add_argument("--proxy", metavar="USER:PASSWORD",
                        help="also run a forward proxy that wants these Basic credentials")
    parser.add_argument("--proxy-port", type=int, default=0)
    parser.add_argument("--hold", type=float, default=300.0,
                        help="longest time the timeout mode holds a connection (seconds)")
    args = parser.parse_args()

    state = State(args.root, args.log, args.charts)
    servers = [Server((args.host, args.port), Handler, state, args.hold)]
    if args.proxy is not None:
        if ":" not in args.proxy:
            parser.error("--proxy wants USER:PASSWORD")
        servers.append(Server((args.host, args.proxy_port), ProxyHandler, state, args.hold,
                              args.proxy.encode("utf-8")))

    print(f"PORT {servers[0].server_address[1]}", flush=True)
    if len(servers) > 1:
        print(f"PROXY {servers[1].server_address[1]}", flush=True)

    for extra in servers[1:]:
        threading.Thread(target=extra.serve_forever, daemon=True).start()
    try:
        servers[0].serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        state.stopping.set()
        for s in servers:
            s.server_close()


if __name__ == "__main__":
    sys.exit(main())
