package etiquetas.qr;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.InvalidPathException;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.nio.file.StandardOpenOption;

/**
 * The folder a pack's picture goes to. Only the folder that holds the request is used (the
 * label program makes its tmp folder at start-up and names it in every pack; this program
 * creates no folder and writes nowhere else), and a picture lands directly in it, under the
 * code plus ".jpg", or not at all.
 */
final class PictureFolder {
  /** Why a pack gets no picture. */
  static final class Refused extends Exception {
    private static final long serialVersionUID = 1L;

    Refused(String message) {
      super(message);
    }
  }

  private final Path folder;

  private PictureFolder(Path folder) {
    this.folder = folder;
  }

  /** The longest file name the system takes, in bytes of its names. */
  static final int MAX_NAME_BYTES = 255;

  /**
   * The destination as the request names it, relative names from the current folder. It must
   * be the folder that holds the request, `requestFolder`, however it is spelled.
   */
  static PictureFolder named(String destination, Path requestFolder) throws Refused {
    if (destination == null || destination.isEmpty()) {
      throw new Refused("the pack names no destination folder");
    }
    final Path path;
    try {
      path = Path.of(destination);
    } catch (InvalidPathException e) {
      throw new Refused("the destination folder cannot be named here: " + destination);
    }
    if (!Files.isDirectory(path)) {
      throw new Refused("the destination folder does not exist: " + destination);
    }
    try {
      if (!Files.isSameFile(path.toRealPath(), requestFolder.toRealPath())) {
        throw new Refused("the destination is not the request's folder: " + destination);
      }
    } catch (IOException e) {
      throw new Refused("the destination folder cannot be compared: " + destination);
    }
    return new PictureFolder(path);
  }

  /** Blank as the label program means it: empty or spaces only. */
  static boolean isBlank(String code) {
    return code == null || code.chars().allMatch(c -> c == ' ');
  }

  /**
   * The picture's path: the code plus ".jpg", one plain name inside the folder. A code
   * holding a folder separator ("/" or "\") would reach another folder and is refused.
   */
  Path pictureOf(String code) throws Refused {
    if (code.indexOf('/') >= 0 || code.indexOf('\\') >= 0 || code.indexOf('\0') >= 0) {
      throw new Refused("the code holds a folder separator: " + code);
    }
    final String fileName = code + ".jpg";
    // Checked before the code is encoded: a code too long to name a file gets no picture, and
    // no time goes into a symbol that could never be written.
    if (code.length() > MAX_NAME_BYTES
        || fileName.getBytes(StandardCharsets.UTF_8).length > MAX_NAME_BYTES) {
      throw new Refused("the code is too long for a file name (" + code.length() + " characters)");
    }
    final Path name;
    try {
      name = Path.of(fileName);
    } catch (InvalidPathException e) {
      throw new Refused("the code cannot be a file name here: " + code);
    }
    if (name.isAbsolute() || name.getNameCount() != 1 || !name.toString().equals(fileName)) {
      throw new Refused("the code cannot be a file name here: " + code);
    }
    return folder.resolve(name);
  }

  /**
   * Writes the picture through a temporary file in the same folder and a rename, so the
   * label program never finds half a picture, and an entry already under that name (even a
   * link to somewhere else) is replaced rather than written through.
   */
  void write(Path picture, byte[] jpeg) throws IOException {
    final Path part = folder.resolve(".qr-" + ProcessHandle.current().pid() + ".part");
    try {
      Files.deleteIfExists(part);
      Files.write(part, jpeg, StandardOpenOption.CREATE_NEW, StandardOpenOption.WRITE);
      Files.move(part, picture, StandardCopyOption.ATOMIC_MOVE);
    } finally {
      Files.deleteIfExists(part);
    }
  }
}
