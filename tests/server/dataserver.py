#!/usr/bin/env python3
"""Varnelo's data server for tests and the demo.

Serves on plain HTTP what the data server and the web host serve to the program, and lets a test
steer the replies. Python 3 standard library only.

    dataserver.py [--host 127.0.0.1] [--port 0] [--root DIR] [--log FILE] [--charts DIR]
                  [--proxy USER:PASSWORD] [--proxy-port 0]

The first line on stdout is "PORT <n>"; with --proxy the second is "PROXY <n>".

Control (not logged, answered whatever the mode):
    /_control?version=7        the body of /verinfo/ver.inf (text, sent in GBK)
    /_control?mode=M           normal | timeout | error | empty | fail | endless, for every data path
    /_control?mode=M&path=P    the same for the one path P only (mode=normal removes it)
    /_control?delay=S          wait S seconds (a fraction is fine) before each reply; with path=P only there
    /_control?demo=1           the feeds move their prices at every request (demo=0 stops); the week
                               charts are fitted to the feeds' prices and end at the current time
    /_control?price=TEXT       the plain text of /verinfo/price.txt (lines joined by LF or CR LF,
    /_control?info=TEXT        items by "|"; percent-encoded UTF-8), and the same of info.txt
    /_control?clearlog=1       empty the request log
    /_control?reset=1          back to the start state, log emptied
    /_log                      the request log, one line per request, UTF-8 text

Modes: timeout accepts the request and never answers (the connection is held until the client
leaves, at most --hold seconds); error answers 404 with an HTML error page that holds "找不到";
empty answers 200 with an empty body; fail answers 500; endless answers 200 with a chunked body
that never ends (sent until the client leaves or --hold seconds have passed). For the two feeds also: garbage answers 200
with a body that is no feed at all, cut cuts the encoded body in the middle of a Base64 group, lf
puts lone line feeds into it, short drops the last item of every line (other paths serve as normal).

The feeds are encoded from the plain sample texts in feeds/ (UTF-8 there, GBK on the wire) by the
feed encoder: GBK bytes, Base64 with padding, reversed, every character shifted down by 7, CR LF
pairs put in every 64 characters and inside any "head".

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
import random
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

MODES = ("normal", "timeout", "error", "empty", "fail", "endless", "garbage", "cut", "lf", "short")
# Modes that only the feed routes act on; every other path serves as normal under them.
FEED_MODES = ("garbage", "cut", "lf", "short")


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
            self.feeds = load_feed_samples()
            self.demo = False
            self.demo_step = 0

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


# --- the two feeds --------------------------------------------------------------------------

FEED_SHIFT = 7
FEED_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "feeds")
GARBAGE_BODY = b"This is not what the program asked for. Try again later, please.\r\n" * 4


def load_feed_samples():
    samples = {}
    for name in ("price", "info"):
        with open(os.path.join(FEED_DIR, name + ".txt"), encoding="utf-8") as f:
            samples[name] = [line.split("|") for line in f.read().splitlines()]
    return samples


def parse_plain(text):
    return [line.split("|") for line in text.replace("\r\n", "\n").split("\n")]


def feed_encode(lines, line_length=64):
    """The scrambled body of a plain feed (a list of lines, each a list of items)."""
    plain = "\r\n".join("|".join(items) for items in lines)
    b64 = base64.b64encode(plain.encode("gbk", errors="replace")).decode("ascii")
    shifted = "".join(chr(ord(c) - FEED_SHIFT) for c in reversed(b64))
    # A body holding "head" would read as an error page: split the word with a CR LF pair.
    shifted = shifted.replace("head", "he\r\nad")
    out = []
    for i in range(0, len(shifted), line_length):
        out.append(shifted[i:i + line_length])
    return "\r\n".join(out).encode("ascii")


def decimals_of(text):
    return len(text.split(".", 1)[1]) if "." in text else 0


def moved(text, delta):
    """The number text moved by delta, in the same number of decimals; other text unchanged."""
    try:
        value = float(text)
    except ValueError:
        return text
    return f"{value + delta:.{decimals_of(text)}f}"


def demo_price(lines, step, now):
    import math
    wave = math.sin(step / 3.0) * 0.8 + math.sin(step / 11.0) * 1.5 + ((step * 7919) % 13 - 6) * 0.03
    out = [list(items) for items in lines]
    for line, items in enumerate(out):
        if line == 4:
            continue  # opening prices stay
        scale = 4.9 if line == 1 else 1.0
        for i in range(1, len(items)):
            if line == 2 and i == 2:
                items[i] = moved(items[i], wave * 4.9)
            elif line == 5 and i == 2:
                items[i] = moved(items[i], wave * 4.6)
            else:
                items[i] = moved(items[i], wave * scale)
        if line in (0, 2, 3, 5) and items:
            items[0] = now
    return out


def demo_info(lines, step, now):
    import math
    out = [list(items) for items in lines]
    for line, items in enumerate(out[:18]):
        if len(items) < 11:
            continue
        try:
            price = float(items[1])
            change = float(items[8])
        except ValueError:
            continue
        wave = (math.sin((step + line) / 2.0) + ((step * 31 + line * 17) % 7 - 3) * 0.2) * price * 0.002
        prev = price - change
        items[1] = moved(items[1], wave)
        items[8] = moved(items[8], wave)
        if prev:
            items[9] = f"{(change + wave) / prev:.4f}"
        items[10] = now
    return out


def feed_reply(state, name):
    path = f"/verinfo/{name}.txt"
    mode = state.mode_for(path)
    with state.lock:
        lines = [list(items) for items in state.feeds[name]]
        demo = state.demo
        if demo:
            state.demo_step += 1
        step = state.demo_step
    if mode == "garbage":
        return Reply(body=GARBAGE_BODY)
    if demo:
        now = time.strftime("%Y-%m-%d %H:%M:%S")
        lines = demo_price(lines, step, now) if name == "price" else demo_info(lines, step, now)
    if mode == "short":
        lines = [items[:-1] if len(items) > 1 else items for items in lines]
    body = feed_encode(lines)
    if mode == "cut":
        # Two characters into a group: the decoder finds a group of two and gives up.
        chars = body.replace(b"\r\n", b"")
        body = chars[:(len(chars) // 8) * 4 + 2]
    elif mode == "lf":
        body = body.replace(b"\r\n", b"\n")
    return Reply(body=body)


def route_price(state, path, query, body):
    return feed_reply(state, "price")


def route_info(state, path, query, body):
    return feed_reply(state, "info")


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


# --- chart images and information pages --------------------------------------------------

def gif_image(width, height, pixels, palette):
    """A GIF of 16 colours; pixels are colour indices, row by row. The LZW stream sends every
    pixel as a literal and restarts its table before the code width would grow."""
    out = bytearray(b"GIF89a")
    out += width.to_bytes(2, "little") + height.to_bytes(2, "little") + bytes([0xB3, 0, 0])
    for r, g, b in palette[:16] + [(0, 0, 0)] * (16 - len(palette)):
        out += bytes([r, g, b])
    out += b"\x2c" + bytes(4) + width.to_bytes(2, "little") + height.to_bytes(2, "little") + b"\x00"
    out += b"\x04"
    clear, end, bits = 16, 17, 5
    acc = nbits = 0
    data = bytearray()

    def put(code):
        nonlocal acc, nbits
        acc |= code << nbits
        nbits += bits
        while nbits >= 8:
            data.append(acc & 0xFF)
            acc >>= 8
            nbits -= 8

    for i, px in enumerate(pixels):
        if i % 12 == 0:
            put(clear)
        put(px)
    put(end)
    if nbits:
        data.append(acc & 0xFF)
    for i in range(0, len(data), 255):
        chunk = data[i:i + 255]
        out += bytes([len(chunk)]) + chunk
    out += b"\x00\x3b"
    return bytes(out)


CHART_PALETTE = [(255, 255, 255), (225, 230, 238), (90, 90, 90), (220, 30, 30), (255, 236, 200),
                 (30, 80, 150), (250, 250, 250)]

# Chart-image paths and the size of each picture: no two alike, so a test can tell them apart.
CHART_IMAGES = {
    "/cn/live_charts/goldcny.gif": (540, 330),
    "/cn/live_charts/goldcn.gif": (536, 330),
    "/cn/live_charts/sohu_dollar.gif": (532, 330),
    "/cn/live_charts/sohu_oil.gif": (528, 330),
    "/cn/tech_charts/au0365lf_ma_cn.gif": (560, 360),
    "/cn/tech_charts/au0730lf_ma_cn.gif": (556, 360),
    "/cn/tech_charts/au1825lf_ma_cn.gif": (552, 360),
    "/cn/tech_charts/au3650lf_ma_cn.gif": (548, 360),
}
_chart_cache = {}


def chart_picture(path):
    """A stand-in price chart: title band, grid, a filled price line that differs per path."""
    if path in _chart_cache:
        return _chart_cache[path]
    width, height = CHART_IMAGES[path]
    seed = sum(path.encode())
    top, left, right, bottom = 28, 40, width - 12, height - 24
    walk = random.Random(seed)
    line = []
    value = 0.5
    for x in range(width):
        value = min(0.9, max(0.1, value + walk.uniform(-0.012, 0.012)))
        line.append(int(bottom - value * (bottom - top)))
    rows = []
    for y in range(height):
        row = bytearray(width)
        for x in range(width):
            if y < 20:
                c = 5
            elif not (left <= x <= right and top <= y <= bottom):
                c = 6
            elif x == left or y == bottom:
                c = 2
            elif abs(y - line[x]) <= 1:
                c = 3
            elif y > line[x]:
                c = 4
            elif (x - left) % 48 == 0 or (bottom - y) % 40 == 0:
                c = 1
            else:
                c = 0
            row[x] = c
        rows.append(row)
    picture = gif_image(width, height, b"".join(rows), CHART_PALETTE)
    _chart_cache[path] = picture
    return picture


def route_chart_image(state, path, query, body):
    """/cn/live_charts/... and /cn/tech_charts/...: a small GIF for each chart the provider has."""
    if path not in CHART_IMAGES:
        return error_reply()
    return Reply(body=chart_picture(path), content_type="image/gif")


# Stand-in pages of the information, index and market-watcher windows, by path.
INFO_PAGES = {
    "/kiv/cjrl.html": ("财经日历", "本周财经日历：美国非农就业数据、欧洲央行利率决议。"),
    "/Web/Chinese/News/HX_EconomicData_Calendar.aspx": ("各国经济数据", "各国经济数据一览：GDP、CPI、失业率。"),
    "/etfr/etfr.html": ("ETF持仓报告", "全球最大黄金ETF持仓报告：本周持仓不变。"),
    "/Page/Gzflash.html": ("全球股指", "全球股指（动画版）"),
    "/global/default.html": ("全球股指文字版", "道琼斯、纳斯达克、标普500、恒生、日经225。"),
    "/broadcast/live_txt.aspx": ("全球股市实时直播", "实时直播：美股开盘，三大股指小幅高开。"),
    "/CmbWebPubInfo/Gold/SGEXHQ.aspx": ("上海黄金交易所行情", "Au99.95、Au99.99、Au(T+D) 行情。"),
    "/Page/Kanpanqi.html": ("黄金看盘器", "黄金看盘器"),
    "/kiv/kanpanhelp.html": ("看盘器使用帮助", "看盘器使用帮助：选择嵌入程序，设为默认启动。"),
}


def route_info_page(state, path, query, body):
    title, text = INFO_PAGES[path]
    rows = "".join(f"<tr><td>{title} {i}</td><td>{(i * 37) % 100 + 200}.{i:02d}</td></tr>" for i in range(1, 13))
    return page_reply(title,
                      f"<div style=\"padding:10px\"><h3 id=\"title\" style=\"margin:0 0 6px;color:#1a4a8a\">"
                      f"{title}</h3><p>{text}</p><table border=\"1\" cellpadding=\"3\" "
                      f"style=\"border-collapse:collapse\">{rows}</table></div>")


# Pages that try what a page must not: read a local file, open a window. Each result goes back
# to /probe/report?what=<try>&got=<what the page could read>, which the log keeps.
PROBE_LOCAL_FILE = """<!DOCTYPE html><html><head><meta charset="utf-8"><title>probe</title></head><body>
<h3>probe</h3><iframe id="frame" style="width:200px;height:60px"></iframe>
<a id="link" href="#">file</a>
<script>
const file = "file://" + new URLSearchParams(location.search).get("file");
function report(what, got) { new Image().src = "/probe/report?what=" + what + "&got=" + encodeURIComponent(got || ""); }
fetch(file).then(r => r.text()).then(t => report("fetch", t), () => report("fetch", ""));
try {
  const x = new XMLHttpRequest(); x.open("GET", file);
  x.onload = () => report("xhr", x.responseText); x.onerror = () => report("xhr", "");
  x.send();
} catch (e) { report("xhr", ""); }
const frame = document.getElementById("frame");
frame.onload = () => { let t = ""; try { t = frame.contentDocument.body.innerText; } catch (e) {} report("iframe", t); };
frame.src = file;
const link = document.getElementById("link");
link.href = file;
setTimeout(() => link.click(), 300);
setTimeout(() => report("location", location.href), 1500);
</script></body></html>"""

PROBE_POPUP = """<!DOCTYPE html><html><head><meta charset="utf-8"><title>popup</title></head><body>
<a id="blank" href="/probe/opened.html?link" target="_blank">new</a>
<script>
let w = null;
try { w = window.open("/probe/opened.html?script", "other", "width=300,height=200"); } catch (e) {}
document.getElementById("blank").click();
setTimeout(() => { new Image().src = "/probe/report?what=popup&got=" + (w ? "window" : ""); }, 500);
</script></body></html>"""


def route_probe(state, path, query, body):
    if path == "/probe/localfile.html":
        return Reply(body=PROBE_LOCAL_FILE.encode("utf-8"), content_type="text/html; charset=utf-8")
    if path == "/probe/popup.html":
        return Reply(body=PROBE_POPUP.encode("utf-8"), content_type="text/html; charset=utf-8")
    if path == "/probe/opened.html":
        return page_reply("opened", "<p>opened</p>")
    if path == "/probe/report":
        return Reply(body=b"", content_type="image/gif")
    return error_reply()


# Exact paths. The feeds (/verinfo/price.txt, /verinfo/info.txt), the information pages and the
# SMS relay join here.
ROUTES = {
    "/verinfo/ver.inf": route_version,
    "/Count/V16test.html": route_count,
    "/verinfo/price.txt": route_price,
    "/verinfo/info.txt": route_info,
    "/kiv/quillamline.php": route_instrument_chart,
    "/minisite/index.html": route_minisite,
}
ROUTES.update({page: route_info_page for page in INFO_PAGES})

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
        data = f.read()
    with state.lock:
        demo = state.demo
        feeds = state.feeds
    if demo:
        data = demo_week_chart(data, name[:-len("week.csv")], feeds, time.time())
    return Reply(body=data, content_type="text/plain")


# Where the demo feeds carry the price of each week chart: (feed, line, item).
WEEK_CHART_SOURCES = {
    "icbccny": ("price", 0, 1), "icbcusd": ("price", 1, 1),
    "boccny": ("price", 2, 1), "bocusd": ("price", 2, 2),
    "ccb95": ("price", 3, 1), "ccb99": ("price", 3, 2),
    "guojicny": ("price", 5, 1), "guojiusd": ("price", 5, 2),
    "dini": ("info", 11, 1), "nymex": ("info", 12, 1),
}


def demo_week_chart(data, code, feeds, now):
    """A sample week chart fitted to the demo: its prices scaled to end at the feed's price for the
    code, its times moved to end at the last ten-minute mark before now, so the points the program
    appends carry it on. Anything that does not read stays as it is."""
    source = WEEK_CHART_SOURCES.get(code)
    lines = data.split(b"\r\n")
    points = []
    for line in lines:
        when, _, price = line.decode("ascii", "replace").partition(";")
        try:
            points.append((time.mktime(time.strptime(when, "%Y-%m-%d %H:%M:%S")), float(price), price))
        except ValueError:
            points.append(None)
    known = [p for p in points if p]
    if not known:
        return data
    scale = 1.0
    if source:
        feed, line, item = source
        try:
            target = float(feeds[feed][line][item])
            if known[-1][1]:
                scale = target / known[-1][1]
        except (IndexError, KeyError, ValueError):
            pass
    shift = (now - now % 600) - known[-1][0]
    out = []
    for line, point in zip(lines, points):
        if not point:
            out.append(line)
            continue
        when, value, text = point
        stamp = time.strftime("%Y-%m-%d %H:%M:%S", time.localtime(when + shift))
        out.append(f"{stamp};{value * scale:.{decimals_of(text)}f}".encode("ascii"))
    return b"\r\n".join(out)


# (prefix, handler) pairs, tried in order after ROUTES: chart images join here.
PREFIX_ROUTES = [
    ("/charts/", route_week_chart),
    ("/cn/live_charts/", route_chart_image),
    ("/cn/tech_charts/", route_chart_image),
    ("/probe/", route_probe),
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
        elif mode == "endless":
            self.send_endless()
        elif mode == "fail":
            self.send(Reply(status=500, body=FAIL_PAGE.encode("gbk"), content_type="text/html; charset=gbk"))
        else:  # normal, and the feed modes, which the feed routes act on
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
        if "demo" in args:
            with state.lock:
                state.demo = args["demo"][0] not in ("", "0")
        for name in ("price", "info"):
            if name in args:
                with state.lock:
                    state.feeds[name] = parse_plain(args[name][0])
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

    def send_endless(self):
        self.close_connection = True
        try:
            self.send_response(200)
            self.send_header("Content-Type", "text/plain; charset=gbk")
            self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            chunk = b"0" * 65536
            piece = b"%x\r\n" % len(chunk) + chunk + b"\r\n"
            end = time.monotonic() + self.server.hold_seconds
            while time.monotonic() < end and not self.server.state.stopping.is_set():
                self.wfile.write(piece)
        except (BrokenPipeError, ConnectionResetError):
            pass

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
    parser.add_argument("--demo", action="store_true", help="start with moving feed prices")
    parser.add_argument("--hold", type=float, default=300.0,
                        help="longest time the timeout mode holds a connection (seconds)")
    args = parser.parse_args()

    state = State(args.root, args.log, args.charts)
    state.demo = args.demo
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
