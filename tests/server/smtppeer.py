#!/usr/bin/python3
"""An SMTP peer for tests, on aiosmtpd (Debian's python3-aiosmtpd).

    smtppeer.py --out DIR [--refuse ADDRESS] [--cert FILE --key FILE] [--login USER:PASSWORD]

Listens on a free loopback port and prints "PORT <n>" as its first line. Each message taken is
written to DIR as <n>.json: envelope sender and recipients, the From and To headers, the decoded
subject and body, the content type and the login used (or null). RCPT TO the --refuse address
gets "550 mailbox unavailable". With --cert and --key the peer offers STARTTLS; with --login it
offers AUTH (after STARTTLS) and takes only that account.
"""

import argparse
import asyncio
import email
import email.policy
import json
import logging
import os
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult


class Handler:
    def __init__(self, out, refuse):
        self.out = out
        self.refuse = refuse
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if self.refuse and address == self.refuse:
            return "550 mailbox unavailable"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        raw = envelope.original_content or envelope.content
        msg = email.message_from_bytes(raw, policy=email.policy.default)
        login = session.auth_data.login.decode() if session.authenticated and session.auth_data else None
        record = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "from": str(msg["From"]),
            "to": str(msg["To"]),
            "subject": str(msg["Subject"]),
            "raw_subject": email.message_from_bytes(raw)["Subject"],
            "content_type": msg.get_content_type(),
            "charset": msg.get_content_charset(),
            "body": msg.get_content(),
            "tls": session.ssl is not None,
            "login": login,
        }
        self.count += 1
        path = os.path.join(self.out, "%d.json" % self.count)
        with open(path + ".tmp", "w", encoding="utf-8") as f:
            json.dump(record, f, ensure_ascii=False)
        os.replace(path + ".tmp", path)
        return "250 Message accepted"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    parser.add_argument("--refuse")
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--login")
    args = parser.parse_args()

    # A client that refuses the certificate is a case the tests make on purpose.
    logging.getLogger("mail.log").setLevel(logging.CRITICAL)
    tls = None
    if args.cert:
        tls = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        tls.load_cert_chain(args.cert, args.key)
    user, _, password = (args.login or "").partition(":")

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = args.login and auth_data.login.decode() == user and auth_data.password.decode() == password
        return AuthResult(success=bool(ok), auth_data=auth_data)

    handler = Handler(args.out, args.refuse)
    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)

    def factory():
        kwargs = {"tls_context": tls, "hostname": "localhost"}
        if args.login:
            kwargs.update(authenticator=authenticator, auth_require_tls=True)
        return SMTP(handler, **kwargs)

    server = loop.run_until_complete(loop.create_server(factory, "127.0.0.1", 0))
    print("PORT %d" % server.sockets[0].getsockname()[1], flush=True)
    try:
        loop.run_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    sys.exit(main())
