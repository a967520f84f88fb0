#!/usr/bin/python3
"""FTP server for the tests: one user, a root folder, a log with one line per
stored file ("STOR <path>", written before the store is answered), and
folders that may be locked against entering or writing.

usage: ftp_server.py PORT ROOT USER PASSWORD LOG [--no-enter DIR]... [--no-write DIR]...
                     [--cut-short NAME]... [--refuse COMMAND]... [--die-on NAME] [--log-lag MS]
                     [--list-also NAME]...
DIR is relative to ROOT. A stored file called NAME keeps only its first bytes
and its upload ends with 451, as when the server's disk is full. A refused
COMMAND (NLST, MLSD, LIST...) is answered 502. --die-on ends the server at
once when the upload of NAME starts, as a server that is killed. The log
also gets one line per listing: "NLST <folder>", "MLSD <folder>" or
"LIST <folder>". --log-lag makes each log line come MS milliseconds late, as
on a loaded machine. Every NLST answer also names each --list-also NAME, as a
server that lists files of other folders ("../a.jpg", "x/a.jpg")."""
import os
import sys
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler
from pyftpdlib.servers import FTPServer

FULL = "elradfmwMT"


def main():
    port, root, user, password, log = sys.argv[1:6]
    rest = sys.argv[6:]
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, root, perm=FULL)
    cut_short = set()
    refused = set()
    die_on = set()
    list_also = []
    lag = 0.0
    while rest:
        flag, folder = rest[0], os.path.join(root, rest[1])
        if flag in ("--log-lag", "--list-also"):
            if flag == "--log-lag":
                lag = float(rest[1]) / 1000
            else:
                list_also.append(rest[1])
            rest = rest[2:]
            continue
        if flag in ("--cut-short", "--refuse", "--die-on"):
            {"--cut-short": cut_short, "--refuse": refused, "--die-on": die_on}[flag].add(rest[1])
            rest = rest[2:]
            continue
        rest = rest[2:]
        os.makedirs(folder, exist_ok=True)
        perm = FULL.replace("e", "") if flag == "--no-enter" else "elr"
        authorizer.override_perm(user, folder, perm, recursive=True)

    def note(line):
        time.sleep(lag)
        with open(log, "a") as out:
            out.write(line + "\n")

    class Handler(FTPHandler):
        def pre_process_command(self, line, cmd, arg):
            if cmd in refused:
                self.respond("502 Command not implemented.")
                return
            if cmd in ("NLST", "MLSD", "LIST"):
                note("%s %s" % (cmd, os.path.relpath(self.fs.ftp2fs(self.fs.cwd), root)))
            if cmd == "STOR" and os.path.basename(arg) in die_on:
                os._exit(1)
            FTPHandler.pre_process_command(self, line, cmd, arg)

        def push_dtp_data(self, data, isproducer=False, file=None, cmd=None):
            if cmd == "NLST" and list_also:
                data += "".join(name + "\r\n" for name in list_also).encode("utf8")
            FTPHandler.push_dtp_data(self, data, isproducer, file, cmd)

    class TestDTP(DTPHandler):
        def handle_read(self):
            DTPHandler.handle_read(self)
            if (not self._closed and self.receive and self.file_obj is not None
                    and os.path.basename(self.file_obj.name) in cut_short and self.tot_bytes_received > 0):
                self.file_obj.truncate(1)
                self._resp = ("451 Disk full; transfer aborted.", lambda *a: None)
                self.close()

        handle_read_event = handle_read

        def close(self):
            # pyftpdlib answers 226 first and tells on_file_received after,
            # so a client could hear of a store the log does not hold yet:
            # the file's bytes and its line are written before the answer.
            if (not self._closed and self.receive and self.transfer_finished and self.file_obj is not None
                    and self._resp and self._resp[0].startswith("226")):
                self.file_obj.flush()
                note("STOR %s" % os.path.relpath(self.file_obj.name, root))
            DTPHandler.close(self)

    Handler.dtp_handler = TestDTP
    Handler.authorizer = authorizer
    Handler.auth_failed_timeout = 0
    Handler.passive_ports = None
    server = FTPServer(("127.0.0.1", int(port)), Handler)
    server.serve_forever()


if __name__ == "__main__":
    main()
