#!/usr/bin/env python3
"""A stand-in sync editor for the end-to-end test: a TCP server speaking the editor's side.

usage: sync_editor.py LOG
Binds a free port on 127.0.0.1 at once (connections are refused until `listen`) and writes
"port N" to LOG. Then reads commands, one a line, from standard input:
  listen                        accept demos (one at a time) from now on
  drop                          close the demo's connection and stop listening: the editor is gone
  key NAME ROW VALUE INTERP     SET_KEY on the track the demo asked for by NAME (INTERP 0..3)
  delete NAME ROW               DELETE_KEY
  row ROW                       SET_ROW: the demo seeks
  pause 0|1                     PAUSE
  save                          SAVE_TRACKS
  raw HEX                       these bytes as they are (a malformed message)
  mute 0|1                      1: take the demo's greeting from now on and never answer it
and writes what happens to LOG, one line each, flushed at once:
  hello                         a demo greeted and was answered
  track I NAME                  the demo asked for track I by NAME (counted from 0 per connection)
  row R                         the demo told its row
  closed                        the demo's connection ended
"""
import socket
import struct
import sys
import threading

log_lock = threading.Lock()
log_file = open(sys.argv[1], "a", buffering=1)


def log(line):
    with log_lock:
        log_file.write(line + "\n")
        log_file.flush()


def read_exactly(conn, size):
    data = b""
    while len(data) < size:
        chunk = conn.recv(size - len(data))
        if not chunk:
            raise ConnectionError("closed")
        data += chunk
    return data


class Editor:
    def __init__(self):
        self.server = None
        self.port = 0
        self.conn = None
        self.names = []
        self.mute = False
        self.lock = threading.Lock()

    def bind(self, port=0):
        self.server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.server.bind(("127.0.0.1", port))
        self.port = self.server.getsockname()[1]

    def listen(self):
        if self.server is None:
            self.bind(self.port)
        self.server.listen(1)
        threading.Thread(target=self.accept_loop, args=(self.server,), daemon=True).start()

    def accept_loop(self, server):
        while True:
            try:
                conn, _ = server.accept()
            except OSError:
                return  # dropped
            self.serve(conn)

    def serve(self, conn):
        try:
            greeting = read_exactly(conn, len(b"hello, synctracker!"))
            if greeting != b"hello, synctracker!":
                conn.close()
                return
            if self.mute:
                log("greeting unanswered")
                while conn.recv(4096):
                    pass
                raise ConnectionError("closed")
            conn.sendall(b"hello, demo!")
            with self.lock:
                self.conn = conn
                self.names = []
            log("hello")
            while True:
                command = read_exactly(conn, 1)[0]
                if command == 2:  # GET_TRACK
                    (length,) = struct.unpack(">I", read_exactly(conn, 4))
                    name = read_exactly(conn, length).decode()
                    with self.lock:
                        self.names.append(name)
                        index = len(self.names) - 1
                    log("track %d %s" % (index, name))
                elif command == 3:  # SET_ROW
                    (row,) = struct.unpack(">I", read_exactly(conn, 4))
                    log("row %d" % row)
                else:
                    log("unknown command %d" % command)
                    break
        except (ConnectionError, OSError):
            pass
        with self.lock:
            if self.conn is conn:
                self.conn = None
        conn.close()
        log("closed")

    def send(self, data):
        with self.lock:
            conn = self.conn
        if conn is not None:
            try:
                conn.sendall(data)
            except OSError:
                pass

    def index(self, name):
        with self.lock:
            return self.names.index(name)

    def drop(self):
        with self.lock:
            conn, self.conn = self.conn, None
            server, self.server = self.server, None
        if server is not None:
            server.close()
        if conn is not None:
            conn.shutdown(socket.SHUT_RDWR)


editor = Editor()
editor.bind()
log("port %d" % editor.port)
for line in sys.stdin:
    words = line.split()
    if not words:
        continue
    if words[0] == "listen":
        editor.listen()
    elif words[0] == "drop":
        editor.drop()
    elif words[0] == "key":
        value = struct.pack(">f", float(words[3]))
        editor.send(struct.pack(">BII", 0, editor.index(words[1]), int(words[2])) + value +
                    struct.pack(">B", int(words[4])))
    elif words[0] == "delete":
        editor.send(struct.pack(">BII", 1, editor.index(words[1]), int(words[2])))
    elif words[0] == "row":
        editor.send(struct.pack(">BI", 3, int(words[1])))
    elif words[0] == "pause":
        editor.send(struct.pack(">BB", 4, int(words[1])))
    elif words[0] == "save":
        editor.send(bytes([5]))
    elif words[0] == "mute":
        editor.mute = words[1] == "1"
    elif words[0] == "raw":
        editor.send(bytes.fromhex("".join(words[1:])))
    log("did " + " ".join(words))
