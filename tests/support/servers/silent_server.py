#!/usr/bin/python3
"""A server that takes every TCP connection and never answers.

usage: silent_server.py PORT"""
import socket
import sys
import time

listener = socket.socket()
listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
listener.bind(("127.0.0.1", int(sys.argv[1])))
listener.listen(64)
held = []
while True:
    connection, _ = listener.accept()
    held.append(connection)
