package etiquetas.qr;

import com.google.zxing.EncodeHintType;
import com.google.zxing.WriterException;
import com.google.zxing.qrcode.decoder.ErrorCorrectionLevel;
import com.google.zxing.qrcode.encoder.ByteMatrix;
import com.google.zxing.qrcode.encoder.Encoder;
import com.google.zxing.qrcode.encoder.QRCode;
import java.awt.image.BufferedImage;
import java.awt.image.WritableRaster;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.util.Arrays;
import java.util.EnumMap;
import java.util.Map;
import javax.imageio.IIOImage;
import javax.imageio.ImageIO;
import javax.imageio.ImageWriteParam;
import javax.imageio.ImageWriter;
import javax.imageio.stream.ImageOutputStream;

/**
 * The JPEG of a QR symbol.
 *
 * <p>The carton label paints the picture scaled into a 42 x 42 mm box, so its size in pixels
 * only needs to be fine enough to survive that scaling. Each module is 8 x 8 pixels and the
 * quiet zone is 4 modules, so every 8 x 8 block of the JPEG is a single module of one
 * colour: the compression has no edge inside a block to smear, and the picture stays pure
 * black and white. It is written in grey levels, so no colour subsampling touches it either.
 */
final class QrPicture {
  static final int MODULE_PX = 8;
  static final int QUIET_ZONE_MODULES = 4;
  static final float JPEG_QUALITY = 0.95f;

  private QrPicture() {}

  static byte[] jpegOf(String code) throws WriterException, IOException {
    return jpeg(render(encode(code)));
  }

  private static ByteMatrix encode(String code) throws WriterException {
    final Map<EncodeHintType, Object> hints = new EnumMap<>(EncodeHintType.class);
    // Plain ASCII codes keep the default modes with no ECI header, which every scanner
    // reads. Other codes are encoded in UTF-8 with an ECI header saying so, the only way
    // every character of Windows-1252 comes through unguessed.
    if (!code.chars().allMatch(c -> c < 0x80)) {
      hints.put(EncodeHintType.CHARACTER_SET, "UTF-8");
    }
    final QRCode qr = Encoder.encode(code, ErrorCorrectionLevel.M, hints);
    return qr.getMatrix();
  }

  private static BufferedImage render(ByteMatrix m) {
    final int modules = m.getWidth() + 2 * QUIET_ZONE_MODULES;
    final int side = modules * MODULE_PX;
    final BufferedImage image = new BufferedImage(side, side, BufferedImage.TYPE_BYTE_GRAY);
    final WritableRaster raster = image.getRaster();
    final int[] block = new int[MODULE_PX * MODULE_PX];
    for (int my = 0; my < modules; my++) {
      for (int mx = 0; mx < modules; mx++) {
        final int x = mx - QUIET_ZONE_MODULES;
        final int y = my - QUIET_ZONE_MODULES;
        final boolean dark =
            x >= 0 && y >= 0 && x < m.getWidth() && y < m.getHeight() && m.get(x, y) == 1;
        Arrays.fill(block, dark ? 0 : 255);
        raster.setPixels(mx * MODULE_PX, my * MODULE_PX, MODULE_PX, MODULE_PX, block);
      }
    }
    return image;
  }

  private static byte[] jpeg(BufferedImage image) throws IOException {
    final ImageWriter writer = ImageIO.getImageWritersByFormatName("jpeg").next();
    final ImageWriteParam param = writer.getDefaultWriteParam();
    param.setCompressionMode(ImageWriteParam.MODE_EXPLICIT);
    param.setCompressionQuality(JPEG_QUALITY);
    final ByteArrayOutputStream bytes = new ByteArrayOutputStream();
    try (ImageOutputStream out = ImageIO.createImageOutputStream(bytes)) {
      writer.setOutput(out);
      writer.write(null, new IIOImage(image, null, null), param);
    } finally {
      writer.dispose();
    }
    return bytes.toByteArray();
  }
}
