#!/usr/bin/python3
# A real FTP server for the tests: pyftpdlib on 127.0.0.1 at a free port of
# five digits (or the one given), one named user, a command log the tests read
# and fault rows they can change while a client stays connected.
#
#   FtpTestServer.py --root DIR --user NAME --log FILE --faults FILE [--port N]
#   (the password comes in the environment variable FTP_TEST_PASSWORD)
#
# Prints "PORT <n>" once it listens. The command log gets one line per
# command received, the password shown as "PASS ****"; the log's name with
# ".sessions" added gets a line "closed" for every session that ends.
#
# Fault rows (one a line in the faults file, read again for every command):
#   drop-data-after N     the data connection is closed after N bytes
#   cut-data-after N      the same, but the transfer is reported complete (226)
#   trickle SECONDS       a file (RETR) goes out one byte at a time, SECONDS
#                         apart; listings go out as usual
#   refuse CMD CODE       CMD is answered with CODE and not carried out
#   delay CMD SECONDS     the reply to CMD comes SECONDS late (CMD GREETING:
#                         the server's first reply to a new session)
# (a SITE command is named with "_": SITE_REBOOT)
#   idle SECONDS          a new session that stays quiet this long gets 421

import argparse
import logging
import os
import random
import socket
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler
from pyftpdlib.servers import FTPServer

REFUSAL_TEXTS = {
    "552": "Requested file action aborted: exceeded storage allocation.",
    "550": "Requested action not taken.",
    "421": "Service not available, closing control connection.",
}


def read_faults(path):
    rows = []
    try:
        with open(path, encoding="utf-8") as f:
            for line in f:
                parts = line.split()
                if parts:
                    rows.append(parts)
    except FileNotFoundError:
        pass
    return rows


class FaultyDTPHandler(DTPHandler):
    def _row(self, name):
        for row in read_faults(self.cmd_channel.faults_file):
            if row[0] == name:
                return row
        return None

    def _drop_limit(self):
        for name in ("drop-data-after", "cut-data-after"):
            row = self._row(name)
            if row:
                return int(row[1])
        return None

    def _drop(self):
        if self._row("cut-data-after"):
            self._resp = ("226 Transfer complete.", logging.info)
        else:
            self._resp = ("426 Connection closed; transfer aborted.", logging.info)
        self.close()

    def _trickle(self):
        row = self._row("trickle")
        return float(row[1]) if row else None

    def handle_read(self):
        super().handle_read()
        limit = self._drop_limit()
        if limit is not None and not self._closed and self.tot_bytes_received >= limit:
            self._drop()

    handle_read_event = handle_read

    def send(self, data):
        limit = self._drop_limit()
        if limit is not None:
            room = limit - self.tot_bytes_sent
            if room <= 0:
                self._drop()
                return 0
            data = data[:room]
        pause = self._trickle() if self.file_obj is not None else None
        if pause is None:
            return super().send(data)
        sent = super().send(data[:1])
        if sent and not self._closed:
            def wake():
                if not self._closed:
                    self.add_channel(events=self.ioloop.WRITE)
            self.del_channel()
            self.ioloop.call_later(pause, wake, _errback=self.handle_error)
        return sent


class TestHandler(FTPHandler):
    dtp_handler = FaultyDTPHandler
    auth_failed_timeout = 0
    use_sendfile = False
    permit_foreign_addresses = False
    proto_cmds = dict(FTPHandler.proto_cmds)
    proto_cmds["SITE REBOOT"] = dict(
        perm=None, auth=True, arg=False, help="Syntax: SITE REBOOT (restarts the receiver).")

    command_log = None
    faults_file = None

    def handle(self):
        greeting_delay = 0
        for row in read_faults(self.faults_file):
            if row[0] == "idle":
                self.timeout = float(row[1])
                if self._idler is not None and not self._idler.cancelled:
                    self._idler.cancel()
                self._idler = self.ioloop.call_later(
                    self.timeout, self.handle_timeout, _errback=self.handle_error)
            if row[0] == "delay" and row[1].upper() == "GREETING":
                greeting_delay = float(row[2])
        if greeting_delay:
            self.ioloop.call_later(greeting_delay, super().handle, _errback=self.handle_error)
        else:
            super().handle()

    def pre_process_command(self, line, cmd, arg):
        shown = "PASS ****" if cmd == "PASS" else line
        with open(self.command_log, "a", encoding="utf-8", errors="replace") as f:
            f.write(shown + "\n")
        name = cmd
        if cmd == "SITE" and arg:
            name = "SITE_" + arg.split(" ")[0].upper()
        for row in read_faults(self.faults_file):
            if row[0] == "refuse" and row[1].upper() == name and len(row) > 2:
                self.respond("%s %s" % (row[2], REFUSAL_TEXTS.get(row[2], "Refused.")))
                if row[2] == "421":
                    self.close()
                return
            if row[0] == "delay" and row[1].upper() == name:
                run = super().pre_process_command
                self.ioloop.call_later(float(row[2]), run, line, cmd, arg,
                                       _errback=self.handle_error)
                return
        super().pre_process_command(line, cmd, arg)

    # pyftpdlib's own idle 421 leaves the socket open until the client sends
    # again; a server that ends a session closes it.
    def handle_timeout(self):
        self.respond("421 Control connection timed out.")
        self.close()

    def close(self):
        was_open = not self._closed
        super().close()
        if was_open and self.remote_ip:
            with open(self.command_log + ".sessions", "a", encoding="utf-8") as f:
                f.write("closed\n")

    def ftp_SITE_REBOOT(self, line):
        self.respond("200 Rebooting.")

    # The receiver's server takes "REST 0" as a keep-alive in either type.
    def ftp_REST(self, line):
        try:
            marker = int(line)
            if marker < 0:
                raise ValueError
        except (ValueError, OverflowError):
            self.respond("501 Invalid parameter.")
        else:
            self.respond("350 Restarting at position %s." % marker)
            self._restart_position = marker


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--faults", required=True)
    parser.add_argument("--port", type=int, default=0)
    args = parser.parse_args()

    logging.basicConfig(level=logging.WARNING, stream=sys.stderr)
    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, os.environ.get("FTP_TEST_PASSWORD", ""), args.root,
                        perm="elradfmwMT")
    TestHandler.authorizer = authorizer
    TestHandler.command_log = args.log
    TestHandler.faults_file = args.faults

    # Five digits, below the range the system takes client ports from, so
    # every run also proves that a five-digit port reaches the program whole.
    ports = list(range(10000, 32768))
    random.shuffle(ports)
    if args.port:
        ports = [args.port]
    server = None
    for port in ports:
        try:
            server = FTPServer(("127.0.0.1", port), TestHandler)
            break
        except socket.error:
            continue
    if server is None:
        print("NO PORT", flush=True)
        return 1
    print("PORT %d" % port, flush=True)
    server.serve_forever()
    return 0


if __name__ == "__main__":
    sys.exit(main())
