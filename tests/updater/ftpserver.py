#!/usr/bin/python3
"""FTP server for the updater's tests: pyftpdlib on loopback.

    ftpserver.py --root DIR --user U --password P [--control FILE] [--log FILE]

Prints "PORT <n>" once it listens. Before every data transfer it reads the
JSON control file (when given), which may hold:
    {"throttle": 2000}            bytes per second for every transfer
    {"cut": {"name": 300}}        a download of file "name" stops after 300
                                  bytes with 426
    {"lie": true}                 a cut transfer answers 226 instead
The log file gets one line per command received (PASS shown as "PASS ***").
"""
import argparse
import json
import logging
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", required=True)
    ap.add_argument("--user", required=True)
    ap.add_argument("--password", required=True)
    ap.add_argument("--control")
    ap.add_argument("--log")
    args = ap.parse_args()

    def control():
        if not args.control or not os.path.exists(args.control):
            return {}
        try:
            with open(args.control) as f:
                return json.load(f)
        except (OSError, ValueError):
            return {}

    class Dtp(ThrottledDTPHandler):
        def __init__(self, sock, cmd_channel):
            ctl = control()
            self.write_limit = int(ctl.get("throttle", 0))
            self.read_limit = int(ctl.get("throttle", 0))
            self._cut = ctl.get("cut", {})
            self._lie = bool(ctl.get("lie", False))
            self._sent = 0
            super().__init__(sock, cmd_channel)

        def send(self, data):
            limit = None
            if self.file_obj is not None:
                limit = self._cut.get(os.path.basename(self.file_obj.name))
            if limit is not None:
                room = int(limit) - self._sent
                if room <= 0:
                    self._resp = ("226 Transfer complete." if self._lie else
                                  "426 Connection closed; transfer aborted.", logging.debug)
                    self.transfer_finished = self._lie
                    self.close()
                    return 0
                data = data[:room]
            n = super().send(data)
            self._sent += n
            return n

    class Handler(FTPHandler):
        dtp_handler = Dtp
        use_sendfile = False

        def pre_process_command(self, line, cmd, arg):
            if args.log:
                shown = "PASS ***" if cmd == "PASS" else line
                with open(args.log, "a") as f:
                    f.write(shown + "\n")
            return super().pre_process_command(line, cmd, arg)

    auth = DummyAuthorizer()
    auth.add_user(args.user, args.password, args.root, perm="elradfmwMT")
    Handler.authorizer = auth
    Handler.banner = "Varnelo test FTP server ready."
    logging.basicConfig(level=logging.WARNING, stream=sys.stderr)
    server = FTPServer(("127.0.0.1", 0), Handler)
    print("PORT %d" % server.socket.getsockname()[1], flush=True)
    server.serve_forever(handle_exit=True)


if __name__ == "__main__":
    main()
