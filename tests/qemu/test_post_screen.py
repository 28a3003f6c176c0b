"""The POST screen on real firmware: the logo, its ACPI table, and the services of other drivers."""

import io
import re
import struct
import subprocess

from build_volume import build_volume, load_manifest
from harness import application
from machine import FIRMWARE_BUILD
from PIL import Image, ImageChops

SETUP_GUID = "EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"
BGRT_SIZE = 56
BOX_BLUE = (0, 0, 0x98)
PROMPT_AREA = (300, 689, 724, 708)
LOGO_AREA = (312, 157, 712, 429)
SMALL_LOGO_AREA = (112, 89, 312, 165)
CAMERA_SIZE = (2048, 1536)
MENU_GREY = (0x98, 0x98, 0x98)


def shows_box(screen):
    return BOX_BLUE in (color for _, color in screen.getcolors(1 << 24))


def same(first, second):
    return ImageChops.difference(first, second).getbbox() is None


def read_memory(board, address, size, name):
    path = board.machine.state / name
    board.qmp("pmemsave", val=address, size=size, filename=str(path))
    return path


def test_logo_with_its_prompt_gives_way_to_the_text_screen(make_board):
    board = make_board(disks=[])
    board.variables.set("BootTimeout", b"\xff\xff", SETUP_GUID)
    board.power_on()

    def has_prompt(screen):
        return (
            screen.size == (1024, 768) and (0x98, 0x98, 0x98) in screen.crop(PROMPT_AREA).getdata()
        )

    assert board.wait_for_screen(has_prompt, "the prompt").crop(LOGO_AREA).getbbox()
    board.screenshot("logo")
    board.press("tab")
    board.wait_for_serial("F8 for the boot menu")
    text = board.screenshot("text")
    assert text.crop(SMALL_LOGO_AREA).getbbox() and not has_prompt(text)


def check_bgrt(board, screen):
    (address,) = re.findall(r"BGRT at (\d+)", board.debug_log())
    table = read_memory(board, int(address), BGRT_SIZE, "bgrt.dat")
    run = subprocess.run(["iasl", "-d", table], capture_output=True, text=True, check=True)
    listing = table.with_suffix(".dsl").read_text()
    assert not re.search(r"Error|Warning|Incorrect|Invalid", run.stdout + run.stderr + listing)
    assert re.search(r"Displayed : 1", listing)

    bitmap, left, top = struct.unpack_from("<QII", table.read_bytes(), 40)
    with Image.open(read_memory(board, bitmap, 1 << 20, "logo.bmp")) as logo:
        assert logo.width == 1024 * 40 // 100 and logo.getbbox()
        assert same(logo, screen.crop((left, top, left + logo.width, top + logo.height)))


def test_another_driver_uses_the_post_services(make_board):
    board = make_board(loader=application("post_services"), disks=[]).power_on()

    def reach(stage):
        board.wait_for_debug_log(f"stage {stage}\n")
        return board.screenshot(stage)

    def answer_box(stage, *keys):
        board.press("space")
        board.wait_for_serial("Yes")
        board.wait_for_screen(shows_box, "the box")
        board.screenshot(f"{stage}-box")
        board.press(*keys)
        return reach(stage)

    logo = reach("logo")
    check_bgrt(board, logo)
    assert same(answer_box("logo-again", "esc"), logo)

    board.press("space")
    lines = reach("lines")
    assert lines.crop(SMALL_LOGO_AREA).getbbox()
    assert same(answer_box("first", "enter"), lines)
    assert same(answer_box("second", "right", "enter"), lines)

    board.press("space")
    board.wait_for_serial("F1 to go on")
    board.screenshot("extended-box")
    board.press("f1")
    assert shows_box(reach("progress"))
    board.press("space")
    reach("info")
    board.wait_for_screen(lambda screen: same(screen, lines), "the information box to go")

    board.press("space")
    board.wait_for_serial("Enter Password")
    board.press(*"4a.2", "enter", *"s3cret")
    board.wait_for_serial(r"\*{6}")
    board.screenshot("entry")
    board.press("enter")
    reach("entered")
    board.press("space")
    board.wait_for_serial("Enter Setup")
    board.press("7", "esc")
    assert same(reach("cancelled"), lines)

    assert re.findall(r"^(?:answer|texts|FAILED) .*", board.debug_log(), re.M) == [
        "answer logo-again 1",
        "answer first 0",
        "answer second 1",
        "texts entered [42] [s3cret] 0",
        "texts cancelled [42] [s3cret] 1",
    ]
    assert "s3cret" not in board.serial()


def camera_picture():
    """A JPEG of a camera's size, in warm colours that a loader's menu does not use."""
    texture = Image.effect_mandelbrot(CAMERA_SIZE, (-2, -1.2, 1, 1.2), 60)
    red, blue = (Image.new("L", CAMERA_SIZE, level) for level in (230, 40))
    converted = io.BytesIO()
    Image.merge("RGB", (red, texture, blue)).save(converted, "JPEG", quality=90)
    return converted.getvalue()


def is_warm(colour):
    red, _, blue = colour
    return red > blue + 100


def test_a_logo_larger_than_the_screen_leaves_the_loader_its_mode_and_a_clear_screen(
    make_board, folder
):
    logo = folder / "camera.jpg"
    logo.write_bytes(camera_picture())
    manifest = load_manifest()
    manifest["logo"] = {"guid": manifest["logo"]["guid"], "raw": str(logo)}
    volume = folder / "volume.fd"
    volume.write_bytes(build_volume(manifest, FIRMWARE_BUILD))
    board = make_board(volume=volume).power_on()

    # The logo switches to a mode that it fits. The console, started again for that mode, sets a
    # mode of its own, after which the loader gets the logo's again, with nothing of the logo left.
    board.wait_for_screen(lambda screen: screen.size == CAMERA_SIZE, "the logo's mode")
    board.screenshot("logo")
    board.wait_for_serial("Memtest86\\+")
    menu = board.wait_for_screen(lambda screen: MENU_GREY in screen.getdata(), "the loader's menu")
    board.screenshot("menu")
    assert menu.size == CAMERA_SIZE
    assert not any(is_warm(colour) for _, colour in menu.getcolors(1 << 24)), "logo left over"
