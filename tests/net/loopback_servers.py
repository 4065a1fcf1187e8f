#!/usr/bin/python3
"""Loopback servers for the network tests: a recording web server (HTTP and
HTTPS), an FTP server and an SMTP server with STARTTLS
and AUTH, plus a plain SMTP server without TLS. Every server listens on
127.0.0.1 on a free port.

    loopback_servers.py start STATE_DIR   # make a certificate, start, write STATE_DIR/servers.txt
    loopback_servers.py stop STATE_DIR    # stop the servers started there

Account for every server: user "scorer", password "secret". Behaviours chosen by
name: the web paths /slow, /drop and /auth; the FTP users "slow", "drop" and
"full" (password "secret"); the mail recipients slow@example.org and
drop@example.org.
"""

import asyncio
import base64
import http.server
import json
import os
import shutil
import signal
import socket
import ssl
import subprocess
import sys
import threading
import time
import urllib.parse

USER, PASSWORD = "scorer", "secret"
SLOW_SECONDS = 6


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def make_certificate(state):
    cert, key = os.path.join(state, "cert.pem"), os.path.join(state, "key.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
                    "-days", "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return cert, key


class Recorder:
    def __init__(self, state):
        self.state = state
        self.lock = threading.Lock()

    def add(self, name, entry):
        with self.lock:
            with open(os.path.join(self.state, name), "a", encoding="utf-8") as f:
                f.write(json.dumps(entry) + "\n")


def web_handler(recorder, files):
    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *args):
            pass

        def reply(self, status, body, content_length=None):
            self.send_response(status)
            self.send_header("Content-Type", "text/plain; charset=iso-8859-1")
            self.send_header("Content-Length", str(len(body) if content_length is None else content_length))
            self.end_headers()
            self.wfile.write(body)
            self.wfile.flush()

        def record(self, body):
            recorder.add("http.log", {"method": self.command, "path": self.path,
                                      "headers": {k: v for k, v in self.headers.items()},
                                      "body": body.decode("latin-1")})

        def common(self, body):
            path = urllib.parse.urlsplit(self.path).path
            if path.startswith("/slow"):
                time.sleep(SLOW_SECONDS)
            if path.startswith("/drop"):
                self.close_connection = True
                self.connection.shutdown(socket.SHUT_RDWR)
                return
            if path == "/auth":
                expected = "Basic " + base64.b64encode(f"{USER}:{PASSWORD}".encode()).decode()
                if self.headers.get("Authorization") != expected:
                    self.reply(401, b"Unauthorised\n")
                    return
            if path.startswith("/files/"):
                name = os.path.basename(path)
                full = os.path.join(files, name)
                if not os.path.isfile(full):
                    self.reply(404, b"Not found\n")
                    return
                data = open(full, "rb").read()
                if name.startswith("partial"):
                    # Promise more than is sent, then hang up.
                    self.reply(200, data, content_length=len(data) * 4)
                    self.close_connection = True
                    self.connection.shutdown(socket.SHUT_RDWR)
                    return
                self.reply(200, data)
                return
            self.record(body)
            if path == "/cgi-bin/bwx/api.cgi":
                fields = urllib.parse.parse_qs(body.decode("latin-1"), keep_blank_values=True, encoding="latin-1")
                if fields.get("password", [""])[0] != PASSWORD:
                    self.reply(200, b"message = Invalid Password\n")
                elif fields.get("type", [""])[0] == "download":
                    data = open(os.path.join(files, "players.csv"), "rb").read()
                    self.reply(200, b"data = " + data + b"message = Download Successful\n")
                else:
                    self.reply(200, b"message = Upload Successful\n")
                return
            self.reply(200, b"recorded\n")

        def do_GET(self):
            self.common(b"")

        def do_POST(self):
            length = int(self.headers.get("Content-Length", "0"))
            self.common(self.rfile.read(length))

    return Handler


def start_web(recorder, files, context=None):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), web_handler(recorder, files))
    if context:
        server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server.server_address[1]


def start_ftp(state):
    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.handlers import DTPHandler, FTPHandler
    from pyftpdlib.servers import ThreadedFTPServer
    import logging
    logging.getLogger("pyftpdlib").setLevel(logging.CRITICAL)

    root = os.path.join(state, "ftp")
    os.makedirs(root, exist_ok=True)
    authorizer = DummyAuthorizer()
    for user in (USER, "slow", "drop", "full"):
        authorizer.add_user(user, PASSWORD, root, perm="elradfmw")

    def behaviours(base):
        class Handler(base):
            def ftp_STOR(self, file, mode="w"):
                if self.username == "slow":
                    time.sleep(SLOW_SECONDS)
                if self.username == "drop":
                    self.close()
                    return
                return super().ftp_STOR(file, mode)
        return Handler

    def quota(base):
        class Dtp(base):
            def close(self):
                # The disk fills: the data arrived, the final reply refuses it.
                if not self._closed and self.receive and self.cmd_channel.username == "full":
                    self._resp = ("552 Requested file action aborted. Exceeded storage allocation.",
                                  logging.debug)
                super().close()
        return Dtp

    plain = behaviours(FTPHandler)
    plain.authorizer = authorizer
    plain.dtp_handler = quota(DTPHandler)
    plain.auth_failed_timeout = 0.1
    plain.permit_foreign_addresses = False
    plain_server = ThreadedFTPServer(("127.0.0.1", 0), plain)
    threading.Thread(target=plain_server.serve_forever, daemon=True).start()

    return plain_server.address[1]


def start_smtp(state, cert, key):
    from aiosmtpd.controller import Controller
    from aiosmtpd.smtp import AuthResult
    import logging
    logging.getLogger("mail.log").setLevel(logging.CRITICAL)

    maildir = os.path.join(state, "mail")
    os.makedirs(maildir, exist_ok=True)
    counter = {"n": 0}
    lock = threading.Lock()

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = getattr(auth_data, "login", b"") == USER.encode() and getattr(auth_data, "password", b"") == PASSWORD.encode()
        return AuthResult(success=ok, handled=False)

    class Handler:
        async def handle_DATA(self, server, session, envelope):
            if "slow@example.org" in envelope.rcpt_tos:
                await asyncio.sleep(SLOW_SECONDS)
            if "drop@example.org" in envelope.rcpt_tos:
                server.transport.close()
                return "421 Closing"
            with lock:
                counter["n"] += 1
                n = counter["n"]
            with open(os.path.join(maildir, f"{n}.eml"), "wb") as f:
                f.write(envelope.original_content or envelope.content)
            with open(os.path.join(maildir, f"{n}.json"), "w") as f:
                json.dump({"from": envelope.mail_from, "to": envelope.rcpt_tos,
                           "tls": session.ssl is not None, "authenticated": bool(session.authenticated)}, f)
            return "250 Message accepted for delivery"

    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(cert, key)
    secure = Controller(Handler(), hostname="127.0.0.1", port=free_port(), tls_context=context,
                        require_starttls=True, authenticator=authenticator, auth_require_tls=True)
    secure.start()
    plain = Controller(Handler(), hostname="127.0.0.1", port=free_port(), authenticator=authenticator,
                       auth_require_tls=True)
    plain.start()
    return secure.port, plain.port


def serve(state):
    cert, key = os.path.join(state, "cert.pem"), os.path.join(state, "key.pem")
    files = os.path.join(state, "files")
    os.makedirs(files, exist_ok=True)
    recorder = Recorder(state)
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(cert, key)
    ports = {"HTTP_PORT": start_web(recorder, files), "HTTPS_PORT": start_web(recorder, files, context)}
    ports["FTP_PORT"] = start_ftp(state)
    ports["SMTP_PORT"], ports["SMTP_PLAIN_PORT"] = start_smtp(state, cert, key)
    lines = [f"{k}={v}" for k, v in ports.items()]
    lines += [f"CA_FILE={cert}", f"STATE_DIR={state}", f"PID={os.getpid()}"]
    tmp = os.path.join(state, "servers.txt.tmp")
    with open(tmp, "w") as f:
        f.write("\n".join(lines) + "\n")
    os.rename(tmp, os.path.join(state, "servers.txt"))
    signal.signal(signal.SIGTERM, lambda *a: os._exit(0))
    while True:
        time.sleep(3600)


def start(state):
    stop(state)
    os.makedirs(state, exist_ok=True)
    for name in os.listdir(state):
        full = os.path.join(state, name)
        if os.path.isdir(full):
            shutil.rmtree(full)
        else:
            os.remove(full)
    make_certificate(state)
    log = open(os.path.join(state, "servers.err"), "w")
    subprocess.Popen([sys.executable, os.path.abspath(__file__), "serve", state], stdin=subprocess.DEVNULL,
                     stdout=log, stderr=log, start_new_session=True)
    for _ in range(200):
        if os.path.exists(os.path.join(state, "servers.txt")):
            return 0
        time.sleep(0.05)
    sys.stderr.write(open(os.path.join(state, "servers.err")).read())
    return 1


def stop(state):
    info = os.path.join(state, "servers.txt")
    if not os.path.exists(info):
        return 0
    pid = None
    for line in open(info):
        if line.startswith("PID="):
            pid = int(line[4:])
    os.remove(info)
    if pid:
        try:
            os.kill(pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
    return 0


if __name__ == "__main__":
    command, state = sys.argv[1], os.path.abspath(sys.argv[2])
    if command == "serve":
        serve(state)
    sys.exit(start(state) if command == "start" else stop(state))
