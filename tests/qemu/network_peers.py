"""Real servers for the board to talk to, none of which can be reached from outside the test.

Both kinds serve a folder as update.foyer.test, a name that is an alias. Each is a context manager
whose `options` connect a board to it. The servers run at their default settings.
"""

import contextlib
import re
import shutil
import subprocess
import tempfile
import time
from pathlib import Path

from harness import PATIENCE_SECONDS, POLL_SECONDS
from machine import ROOT

NGINX = ROOT / "build/deps/nginx.deb/usr/sbin/nginx"
GATEWAY = "10.0.2.2"
RESOLVER = "10.0.2.3"  # The driver's PUBLIC_RESOLVER.
WEB_SERVER = "192.0.2.80"  # In another network, so that it takes the gateway to get there.

NGINX_CONFIGURATION = """
daemon off; master_process off; pid {folder}/nginx.pid; user root;
events {{}}
http {{
  access_log off;
  client_body_temp_path {folder}; proxy_temp_path {folder}; fastcgi_temp_path {folder};
  uwsgi_temp_path {folder}; scgi_temp_path {folder};
  server {{ listen 80; root {files}; }}
}}
"""

NGINX_COMMAND = f"{NGINX} -e stderr -c $FOLDER/nginx.conf"
# Speaks HTTP/1.0, and so closes the connection after every answer.
PYTHON_SERVER_COMMAND = "/usr/bin/python3 -m http.server --bind 0.0.0.0 --directory $FILES 80"

# Its workers cannot take another user in the namespace, and say so, but serve all the same.
APACHE_CONFIGURATION = """
ServerRoot /usr/lib/apache2
ServerName www.foyer.test
Listen 0.0.0.0:80
LoadModule mpm_event_module modules/mod_mpm_event.so
LoadModule authz_core_module modules/mod_authz_core.so
PidFile {folder}/apache.pid
ErrorLog /dev/stderr
DocumentRoot {files}
<Directory {files}>
  Require all granted
</Directory>
"""
APACHE_COMMAND = "/usr/sbin/apache2 -f $FOLDER/apache.conf -DFOREGROUND"

LIGHTTPD = ROOT / "build/deps/lighttpd.deb/usr"
LIGHTTPD_CONFIGURATION = 'server.document-root = "{files}"\nserver.port = 80\n'
LIGHTTPD_COMMAND = (
    f"{LIGHTTPD}/sbin/lighttpd -D -f $FOLDER/lighttpd.conf -m {LIGHTTPD}/lib/lighttpd"
)

# Node's http module, which sends a body that is piped into the answer in chunks.
NODE_SERVER = """
const fs = require("fs");
const http = require("http");
const path = require("path");
const root = path.resolve(process.argv[2]);
http
  .createServer((request, response) => {
    const file = path.join(root, decodeURIComponent(new URL(request.url, "http://x").pathname));
    fs.stat(file, (error, stats) => {
      if (error || !stats.isFile() || !file.startsWith(root + path.sep)) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, { "Content-Type": "application/octet-stream" });
      fs.createReadStream(file).pipe(response);
    });
  })
  .listen(80, "0.0.0.0");
"""
NODE_COMMAND = "/usr/bin/node $FOLDER/serve.js $FILES"

# An HTTP/1.0 server that gives no Content-Length: its bodies end with the connection.
UNSIZED_SERVER = """
import functools, http.server, sys
class Handler(http.server.SimpleHTTPRequestHandler):
    def send_header(self, name, value):
        if name != "Content-Length":
            super().send_header(name, value)
handler = functools.partial(Handler, directory=sys.argv[1])
http.server.ThreadingHTTPServer(("0.0.0.0", 80), handler).serve_forever()
"""
UNSIZED_SERVER_COMMAND = "/usr/bin/python3 $FOLDER/unsized.py $FILES"

# The real servers, each at its defaults.
WEB_SERVERS = {
    "nginx": NGINX_COMMAND,
    "apache": APACHE_COMMAND,
    "lighttpd": LIGHTTPD_COMMAND,
    "node": NODE_COMMAND,
}


TRICKLING_SERVER = """
import socket, time
listener = socket.create_server(("0.0.0.0", 80))
while True:
    peer, _ = listener.accept()
    with peer:
        request = b""
        while b"\\r\\n\\r\\n" not in request:
            request += peer.recv(4096) or b"\\r\\n\\r\\n"
        try:
            peer.sendall(b"HTTP/1.1 200 OK\\r\\nContent-Length: 1000\\r\\n\\r\\n")
            for _ in range(1000):
                peer.sendall(b"x")
                time.sleep(2)
        except OSError:
            pass
"""


SLOW_ARCHIVE_SERVER = """
import functools, http.server, sys, time
class Handler(http.server.SimpleHTTPRequestHandler):
    def copyfile(self, source, output):
        while self.path.endswith(".zip") and (block := source.read(4096)):
            output.write(block)
            time.sleep(20)
        super().copyfile(source, output)
handler = functools.partial(Handler, directory=sys.argv[1])
http.server.ThreadingHTTPServer(("0.0.0.0", 80), handler).serve_forever()
"""


# A web server of its own framing for archives, each way as the first argument says, and a plain
# one for the other files. It keeps a connection for as long as the client does.
FRAMING_SERVER = """
import os, socket, sys, threading, time
mode, root = sys.argv[1], sys.argv[2]

def paced(peer, data, rate):
    for start in range(0, len(data), rate // 10):
        peer.sendall(data[start : start + rate // 10])
        time.sleep(0.1)

def answer(peer, path):
    try:
        body = open(os.path.join(root, path.lstrip("/")), "rb").read()
    except OSError:
        return peer.sendall(b"HTTP/1.1 404 Not Found\\r\\nContent-Length: 0\\r\\n\\r\\n")
    length = b"Content-Length: %d\\r\\n" % len(body)
    if not path.endswith(".zip"):
        return peer.sendall(b"HTTP/1.1 200 OK\\r\\n" + length + b"\\r\\n" + body)
    if mode == "interim":
        peer.sendall(b"HTTP/1.1 100 Continue\\r\\n\\r\\n")
        time.sleep(0.5)
        peer.sendall(b"HTTP/1.1 103 Early Hints\\r\\nLink: </style.css>; rel=preload\\r\\n\\r\\n")
        peer.sendall(b"HTTP/1.1 200 OK\\r\\n" + length + b"\\r\\n" + body)
    elif mode == "many-interim":
        peer.sendall(b"HTTP/1.1 100 Continue\\r\\n\\r\\n" * 40000)
        peer.sendall(b"HTTP/1.1 200 OK\\r\\n" + length + b"\\r\\n" + body)
    elif mode == "codings-in-two-fields":
        codings = b"Transfer-Encoding: chunked\\r\\nTransfer-Encoding: gzip\\r\\n"
        peer.sendall(b"HTTP/1.1 200 OK\\r\\n" + codings + b"\\r\\n")
        peer.sendall(b"%x\\r\\n" % len(body) + body + b"\\r\\n0\\r\\n\\r\\n")
    elif mode == "two-lengths":
        other = b"Content-Length: %d\\r\\n" % (len(body) - 1)
        peer.sendall(b"HTTP/1.1 200 OK\\r\\n" + length + other + b"\\r\\n" + body)
    elif mode == "padded-chunks":
        peer.sendall(b"HTTP/1.1 200 OK\\r\\nTransfer-Encoding: chunked\\r\\n\\r\\n")
        padding = b";" + b"e" * 992
        chunks = b"".join(b"1" + padding + b"\\r\\n" + body[i : i + 1] + b"\\r\\n" for i in range(3000))
        paced(peer, chunks, 1000)
    elif mode == "slow-line":
        peer.sendall(b"HTTP/1.1 200 OK\\r\\n" + length + b"\\r\\n")
        paced(peer, body, 700)
    elif mode == "held-end":
        # The last bytes wait for the test, which says when with a file beside the archive.
        peer.sendall(b"HTTP/1.1 200 OK\\r\\n" + length + b"\\r\\n" + body[:-16])
        while not os.path.exists(os.path.join(root, "send-the-end")):
            time.sleep(0.05)
        peer.sendall(body[-16:])

def serve(peer):
    with peer:
        received = b""
        try:
            while True:
                while b"\\r\\n\\r\\n" not in received:
                    data = peer.recv(4096)
                    if not data:
                        return
                    received += data
                request, _, received = received.partition(b"\\r\\n\\r\\n")
                answer(peer, request.split(b" ")[1].decode())
        except OSError:
            pass

listener = socket.create_server(("0.0.0.0", 80))
while True:
    threading.Thread(target=serve, args=(listener.accept()[0],), daemon=True).start()
"""


def framing_server(folder, mode):
    """A web server that frames or paces an archive as FRAMING_SERVER's `mode` says."""
    (folder / "framing.py").write_text(FRAMING_SERVER)
    return f"/usr/bin/python3 {folder}/framing.py {mode} $FILES"


def slow_archive_server(folder):
    """A web server that sends the index at once, and an archive 4 KiB every 20 s."""
    (folder / "slow.py").write_text(SLOW_ARCHIVE_SERVER)
    return f"/usr/bin/python3 {folder}/slow.py $FILES"


def trickling_server(folder):
    """A web server that answers every request, and then sends its body a byte every 2 s."""
    (folder / "trickle.py").write_text(TRICKLING_SERVER)
    return f"/usr/bin/python3 {folder}/trickle.py"


def start_servers(web_server=NGINX_COMMAND):
    return f"""
ip link set lo up
ip address add {RESOLVER}/32 dev lo
ip address add {WEB_SERVER}/32 dev lo
dnsmasq --no-daemon --user=root --conf-file=/dev/null --no-resolv --no-hosts --local=/test/ \\
  --host-record=www.foyer.test,{WEB_SERVER} --cname=update.foyer.test,www.foyer.test $DHCP &
{web_server} &
until grep -q ':0050 ' /proc/net/tcp && grep -q ':0035 ' /proc/net/udp; do sleep 0.1; done
"""


def zip_archive(archive, member):
    subprocess.run(["zip", "-q", "-j", archive, member], check=True)


@contextlib.contextmanager
def running(command, log):
    """Runs a command until the block ends, which begins once it has printed "peers are ready"."""
    with log.open("w") as output:
        process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=output, stderr=output)
    try:
        deadline = time.monotonic() + PATIENCE_SECONDS
        while "peers are ready" not in (said := log.read_text(errors="replace")):
            assert process.poll() is None and time.monotonic() < deadline, said
            time.sleep(POLL_SECONDS)
        yield process
    finally:
        process.kill()
        process.wait()


class WiredPeers(dict):
    """The options that connect a board to the servers, and a look at the servers' side."""

    def __init__(self, pid):
        super().__init__(
            network="tap,ifname=board,script=no,downscript=no",
            launcher=["nsenter", f"-t{pid}", "-U", "-n", "--preserve-credentials"],
        )
        self.pid = pid

    def web_connections(self):
        """How many connections to the web server are established."""
        table = (Path("/proc") / str(self.pid) / "net/tcp").read_text().splitlines()[1:]
        sockets = [line.split() for line in table]
        return sum(local.endswith(":0050") and state == "01" for _, local, _, state, *_ in sockets)


@contextlib.contextmanager
def wired_network(folder, files, web_server=NGINX_COMMAND, boot_file=None, line_rate=None):
    """dnsmasq and a web server, nginx by default, in namespaces of their own, which the board's
    QEMU then joins. With a boot file, dnsmasq offers it to network boot clients, and serves the
    folder over TFTP. With a line rate ("8kbit"), what the servers send is shaped to it by a token
    bucket, as a slow line's modem would."""
    for name, configuration in (
        ("nginx.conf", NGINX_CONFIGURATION),
        ("apache.conf", APACHE_CONFIGURATION),
        ("lighttpd.conf", LIGHTTPD_CONFIGURATION),
    ):
        (folder / name).write_text(configuration.format(folder=folder, files=files))
    (folder / "serve.js").write_text(NODE_SERVER)
    (folder / "unsized.py").write_text(UNSIZED_SERVER)
    tftp = f" --enable-tftp --tftp-root={files} --dhcp-boot={boot_file}" if boot_file else ""
    shaper = f"tc qdisc add dev board root tbf rate {line_rate} burst 1600 latency 2s"
    script = f"""
      set -e; PATH=/usr/sbin:/sbin:$PATH; FOLDER={folder}; FILES={files}
      DHCP='--dhcp-range=10.0.2.100,10.0.2.199 --no-ping --leasefile-ro{tftp}'
      ip tuntap add board mode tap; ip address add {GATEWAY}/24 dev board; ip link set board up
      {shaper if line_rate else ""}
      {start_servers(web_server)}
      echo peers are ready; wait
    """
    isolate = ["unshare", "--map-root-user", "--net", "--pid", "--fork", "--kill-child"]
    with running([*isolate, "sh", "-c", script], folder / "peers.log") as process:
        yield WiredPeers(process.pid)


class Initramfs:
    """A root file system put together from this machine's own programs and kernel modules."""

    def __init__(self, root, kernel_version):
        self.root = root
        self.modules = Path("/lib/modules") / kernel_version

    def write(self, path, text):
        self.place(path).write_text(text)
        self.place(path).chmod(0o700)

    def place(self, path):
        target = self.root / str(path).lstrip("/")
        target.parent.mkdir(parents=True, exist_ok=True)
        return target

    def add_program(self, path, name=None):
        shutil.copy(path, self.place(name or path))
        libraries = subprocess.run(["ldd", path], capture_output=True, text=True).stdout
        for library in re.findall(r"(/\S+) \(0x", libraries):
            shutil.copy(library, self.place(library))

    def add_modules(self, *names):
        listing = (self.modules / "modules.dep").read_text()
        self.write(self.modules / "modules.dep", listing)
        for name in names:
            for file in (
                re.search(rf"^\S+/{name}\.ko:.*", listing, re.M)[0].replace(":", "").split()
            ):
                shutil.copy(self.modules / file, self.place(self.modules / file))

    def pack(self, archive):
        with archive.open("wb") as output:
            command = "find . | cpio --quiet -o -H newc -R 0:0"
            subprocess.run(command, shell=True, cwd=self.root, stdout=output, check=True)


def hang_up_once_busy(program, carried):
    """A guest's command that kills `program` once a session has carried `carried` bytes to the
    client."""
    if program is None:
        return ""
    sent = "$(cat /sys/class/net/ppp0/statistics/tx_bytes 2>/dev/null || echo 0)"
    return f"(until [ {sent} -gt {carried} ]; do sleep 0.05; done; killall {program}) &"


def build_concentrator(folder, files, kernel_version, method, name, password, hang_up=None):
    guest = Initramfs(folder / "guest", kernel_version)
    modules = ["virtio_pci", "virtio_net", "ppp_async"]
    guest.add_modules(*modules)
    for program in (
        "/bin/busybox",
        "/usr/sbin/pppd",
        "/usr/sbin/pppoe",
        "/usr/sbin/pppoe-server",
        "/usr/sbin/dnsmasq",
        NGINX,
    ):
        guest.add_program(program)
    shutil.copytree(files, guest.place("/www"))
    guest.write("/etc/passwd", "root:x:0:0::/:/bin/sh\n")
    guest.write("/etc/group", "root:x:0:\n")
    guest.write("/etc/ppp/options", "")
    guest.write(
        "/etc/ppp/pppoe-server-options",
        f"require-{method}\nms-dns {RESOLVER}\nlogfile /dev/console\n",
    )
    guest.write(f"/etc/ppp/{method}-secrets", f'"{name}" * "{password}" *\n')
    guest.write("/tmp/nginx.conf", NGINX_CONFIGURATION.format(folder="/tmp", files="/www"))
    guest.write(
        "/init",
        f"""#!/bin/busybox sh
        /bin/busybox --install -s /bin; export PATH=/bin:/usr/sbin FOLDER=/tmp
        mkdir -p /proc /sys /dev /var/run; mount -t proc proc /proc; mount -t sysfs sys /sys
        mount -t devtmpfs dev /dev
        mkdir /dev/pts; mount -t devpts pts /dev/pts
        modprobe -a {" ".join(modules)}; ip link set eth0 up
        {start_servers()}
        pppoe-server -F -I eth0 -S BIOS -L 10.64.0.1 -R 10.64.0.100 &
        until grep -q ' 8863 ' /proc/net/packet; do sleep 0.1; done
        {hang_up_once_busy(hang_up, 4 << 20)}
        echo peers are ready; wait
        """,
    )
    guest.pack(folder / "guest.cpio")


@contextlib.contextmanager
def lossy_wire(sockets, loss, delay):
    """Two switches, and between them a filter that loses `loss` per cent of the frames each way and
    delays each by `delay` ("125+75U": 125 ms, and up to 75 more or less). Gives both ends' -netdev.
    """
    with contextlib.ExitStack() as stack:
        ends = []
        for side in "near", "far":
            switch = subprocess.Popen(
                ["vde_switch", "--hub", "--sock", f"{sockets}/{side}"],
                stdin=subprocess.PIPE,  # It ends when its console does.
                stdout=subprocess.DEVNULL,
                stderr=subprocess.DEVNULL,
            )
            stack.callback(switch.wait)
            stack.callback(switch.kill)
            ends.append(f"vde,sock={sockets}/{side}")
        deadline = time.monotonic() + PATIENCE_SECONDS
        while not all((Path(sockets) / side / "ctl").exists() for side in ("near", "far")):
            assert time.monotonic() < deadline, "the switches did not start"
            time.sleep(POLL_SECONDS)
        command = ["wirefilter", "-v", f"{sockets}/near:{sockets}/far", "-l", str(loss)]
        wire = subprocess.Popen(
            [*command, "-d", delay],
            stdin=subprocess.PIPE,
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
        )
        stack.callback(wire.wait)
        stack.callback(wire.kill)
        yield ends


@contextlib.contextmanager
def dsl_line(folder, files, method, name, password, loss=None, delay="0", hang_up=None):
    """A second guest as the access concentrator, since the host's kernel need not have PPP. With
    `loss`, the line loses and delays frames as lossy_wire says. With `hang_up`, that program of the
    concentrator's is killed once a session has carried 4 MiB."""
    kernel = max(Path("/boot").glob("vmlinuz-*"))
    version = kernel.name.removeprefix("vmlinuz-")
    build_concentrator(folder, files, version, method, name, password, hang_up)
    with tempfile.TemporaryDirectory() as sockets, contextlib.ExitStack() as stack:
        if loss is None:
            # Datagram sockets in the file system: no port to collide over, and no frame is lost.
            def end(local, remote):
                return f"dgram,local.type=unix,local.path={sockets}/{local},remote.type=unix,remote.path={sockets}/{remote}"

            near, far = end("near", "far"), end("far", "near")
        else:
            near, far = stack.enter_context(lossy_wire(sockets, loss, delay))

        command = ["qemu-system-x86_64", "-nodefaults", "-display", "none", "-m", "384"]
        command += ["-kernel", kernel, "-initrd", folder / "guest.cpio", "-serial", "stdio"]
        command += ["-append", "console=ttyS0 quiet ipv6.disable=1 no_timer_check"]
        command += ["-netdev", far + ",id=line", "-device", "virtio-net-pci,netdev=line,romfile="]
        with running(command, folder / "peers.log"):
            yield {"network": near}
