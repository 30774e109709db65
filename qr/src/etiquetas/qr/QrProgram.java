package etiquetas.qr;

import java.io.IOException;
import java.nio.file.Path;
import java.util.List;
import java.util.Locale;
import javax.imageio.ImageIO;

/**
 * The QR program the label program starts as "java -jar Qr.jar" in its own folder, with no
 * arguments and no window, and waits for. It reads tmp/qr.xml and writes, for every pack, the
 * JPEG of a QR code of the pack's code into the pack's destination folder, named by the code
 * plus ".jpg". Pictures go only into the folder that holds the request: a pack whose
 * destination is elsewhere, or whose code is too long to name a file, is passed over with a
 * line on standard error, and the next one follows. Nobody reads the exit status; it is 0 when
 * every pack got its picture, 1 when the request could not be read, 2 when some pack was passed
 * over.
 */
public final class QrProgram {
  static final Path REQUEST = Path.of("tmp", "qr.xml");

  /** Set in the environment of a run started again under a UTF-8 locale. */
  private static final String UTF8_RUN = "ETIQUETAS_QR_UTF8_RUN";

  private QrProgram() {}

  public static void main(String[] args) {
    int status;
    try {
      status = runUnderUtf8FileNames();
      if (status < 0)
        status = run();
    } catch (Throwable t) {
      System.err.println("Qr: " + t);
      status = 1;
    }
    System.exit(status);
  }

  static int run() {
    System.setProperty("java.awt.headless", "true");
    // Streams are buffered in memory: nothing is written outside the destination folders.
    ImageIO.setUseCache(false);

    final List<Request.Pack> packs;
    try {
      packs = Request.read(REQUEST);
    } catch (Request.Unreadable e) {
      System.err.println("Qr: " + e.getMessage() + "; no picture written");
      return 1;
    }
    final Path requestFolder = REQUEST.toAbsolutePath().getParent();
    int passedOver = 0;
    for (Request.Pack pack : packs) {
      try {
        if (PictureFolder.isBlank(pack.code())) {
          throw new PictureFolder.Refused("a pack without a code");
        }
        final PictureFolder folder = PictureFolder.named(pack.destination(), requestFolder);
        final Path picture = folder.pictureOf(pack.code());
        folder.write(picture, QrPicture.jpegOf(pack.code()));
      } catch (PictureFolder.Refused e) {
        System.err.println("Qr: passed over: " + e.getMessage());
        passedOver++;
      } catch (Exception e) {
        System.err.println("Qr: no picture for " + pack.code() + ": " + e);
        passedOver++;
      }
    }
    return passedOver == 0 ? 0 : 2;
  }

  /**
   * Pictures are named after codes that may hold any letter of Windows-1252, and the label
   * program looks for them under UTF-8 names. Java names files in the encoding of the locale
   * it starts in; under a plain C locale that is ASCII, and such names cannot be made at all.
   * In that case the same jar runs again under the C.UTF-8 locale and its status is returned.
   * Returns -1 when this run should do the work itself.
   */
  private static int runUnderUtf8FileNames() {
    final String encoding = System.getProperty("sun.jnu.encoding", "");
    final String os = System.getProperty("os.name", "").toLowerCase(Locale.ROOT);
    if (encoding.equalsIgnoreCase("UTF-8") || os.startsWith("windows")
        || System.getenv(UTF8_RUN) != null) {
      return -1;
    }
    final String jar = System.getProperty("java.class.path", "");
    final String java = Path.of(System.getProperty("java.home"), "bin", "java").toString();
    // The jar's name as it was given (normally "Qr.jar"); one that did not come through this
    // locale intact cannot be passed on, and the work is then done here.
    if (!jar.endsWith(".jar") || !jar.chars().allMatch(c -> c >= 0x20 && c < 0x7F)) {
      return -1;
    }
    final ProcessBuilder again = new ProcessBuilder(java, "-jar", jar).inheritIO();
    again.environment().put("LC_ALL", "C.UTF-8");
    again.environment().put(UTF8_RUN, "1");
    try {
      return again.start().waitFor();
    } catch (IOException e) {
      return -1;
    } catch (InterruptedException e) {
      Thread.currentThread().interrupt();
      return 1;
    }
  }
}
